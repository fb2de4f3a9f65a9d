#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "platform/render/DemoScene.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SoldierMotion.h"
#include "support/EngineFixture.h"

using namespace engine;
using platform::DrawList;
using platform::kPrimitiveCount;
using platform::MeshDetail;

namespace {

// A camera at the origin looking up the field (+z), a running soldier's model (an animator
// with the soldier controller and a few named parts) and a crate beside it.
class DrawListBuilderTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    settings_ = platform::RenderSettings::Load(testing_support::GameDataDir() + "/render.json");
    motion_ = std::make_unique<platform::SoldierMotion>(settings_.motion);
    GameObject& cam = scene().CreateGameObject("Camera");
    camera_ = &cam.AddComponent<Camera>();
    camera_->isMainCamera = true;
    cam.transform().setPosition({0, 1, 0});
    soldier_ = &scene().CreateGameObject("Soldier");
    GameObject& model = scene().CreateGameObject("Stickman", &soldier_->transform());
    animator_ = &model.AddComponent<Animator>();
    animator_->setController(
        AnimatorController::Load(testing_support::GameDataDir() + "/animators/soldier.json"));
    animator_->Play("run", 0.25f);
    leg_ = &Part(model, "UpperLegL", {-0.12f, 0.65f, 0}, PrimitiveMesh::Capsule);
    // The gun's mesh sits two levels below the object that names its role.
    GameObject& guns = scene().CreateGameObject("Guns", &model.transform());
    GameObject& rifle = scene().CreateGameObject("rifle", &guns.transform());
    rifle.transform().setLocalPosition({0.2f, 1.25f, 0.35f});
    gun_ = &Part(rifle, "Mesh", {0, 0, 0}, PrimitiveMesh::Cube);
    gun_->transform().setLocalScale({0.08f, 0.1f, 0.8f});
    GameObject& crate = scene().CreateGameObject("Crate");
    crate.transform().setPosition({3, 0.5f, 12});
    crate.AddComponent<MeshRenderer>();
  }
  GameObject& Part(GameObject& parent, const char* name, Vector3 at, PrimitiveMesh mesh) {
    GameObject& go = scene().CreateGameObject(name, &parent.transform());
    go.transform().setLocalPosition(at);
    go.AddComponent<MeshRenderer>().mesh = mesh;
    return go;
  }
  DrawList Build(int height = 960) {
    DrawList list;
    platform::DrawListBuilder(settings_, *motion_).Build(scene(), *camera_, height, nullptr, list);
    return list;
  }
  static const platform::MeshInstance* Only(const DrawList& list, MeshDetail detail, PrimitiveMesh mesh) {
    const auto& slot =
        list.solid[static_cast<size_t>(static_cast<int>(detail) * kPrimitiveCount + static_cast<int>(mesh))];
    return slot.size() == 1 ? &slot[0] : nullptr;
  }
  static void ExpectSame(const Matrix4& a, const Matrix4& b) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
  }

  platform::RenderSettings settings_;
  std::unique_ptr<platform::SoldierMotion> motion_;
  Camera* camera_ = nullptr;
  GameObject* soldier_ = nullptr;
  Animator* animator_ = nullptr;
  GameObject *leg_ = nullptr, *gun_ = nullptr;
};

TEST_F(DrawListBuilderTest, PartsArePosedAsTheSoldiersMotionPosesEachOne) {
  soldier_->transform().SetPositionAndRotation({-1, 0, 6}, Euler({0, 180, 0}));
  DrawList list = Build();
  const platform::MeshInstance* leg = nullptr;
  for (MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Low})
    if (!leg) leg = Only(list, d, PrimitiveMesh::Capsule);
  ASSERT_NE(leg, nullptr);
  ExpectSame(leg->model, motion_->PosedWorldMatrix(*animator_, *leg_));
  // Two instances of the cube: the gun and the crate, in hierarchy order.
  const auto& cubes = list.solid[static_cast<size_t>(PrimitiveMesh::Cube)];
  ASSERT_EQ(cubes.size(), 2u);
  ExpectSame(cubes[0].model, motion_->PosedWorldMatrix(*animator_, *gun_));
  // A part the physics world moves keeps the pose it gives.
  gun_->AddComponent<Rigidbody>().setIsKinematic(false);
  ExpectSame(Build().solid[static_cast<size_t>(PrimitiveMesh::Cube)][0].model,
             gun_->transform().localToWorldMatrix());
}

TEST_F(DrawListBuilderTest, SmallSoldiersGetTheLowMeshesAndThingsOutOfViewAreLeftOut) {
  struct Case {
    Vector3 at;
    int height;
    bool low, inView;
  } cases[] = {
      {{0, 0, 5}, 960, false, true},    // near: the finer meshes
      {{0, 0, 5}, 120, true, true},     // the same in a small window: a few pixels tall
      {{0, 0, 80}, 960, true, true},    // far up the field
      {{0, 0, -5}, 960, false, false},  // behind the camera
      {{60, 0, 5}, 960, false, false},  // far off to the side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at z " << c.at.z << " x " << c.at.x << ", " << c.height
                                    << " pixels tall");
    soldier_->transform().setPosition(c.at);
    DrawList list = Build(c.height);
    EXPECT_EQ(list.soldiers, c.inView ? 1 : 0);
    EXPECT_EQ(list.lowSoldiers, c.inView && c.low ? 1 : 0);
    EXPECT_EQ(Only(list, MeshDetail::Low, PrimitiveMesh::Capsule) != nullptr, c.inView && c.low);
    int capsules = 0;
    for (MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Low})
      capsules += Only(list, d, PrimitiveMesh::Capsule) != nullptr;
    EXPECT_EQ(capsules, c.inView ? 1 : 0);
    EXPECT_EQ(list.culled, c.inView ? 0 : 1);
  }
  // The crate in front of the camera is drawn whatever the soldier does; turned away, it is not.
  EXPECT_EQ(Build().solid[static_cast<size_t>(PrimitiveMesh::Cube)].size(), 1u);
  camera_->transform().setRotation(Euler({0, 180, 0}));
  soldier_->transform().setPosition({0, 0, -5});
  DrawList away = Build();
  EXPECT_EQ(away.solid[static_cast<size_t>(PrimitiveMesh::Cube)].size(), 1u) << "the gun, now in view";
  EXPECT_EQ(away.culled, 1) << "the crate";
}

}  // namespace
