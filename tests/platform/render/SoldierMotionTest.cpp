/*
 * Tests the poses SoldierMotion works out from an animator's state and time. The fixture builds a
 * small soldier, each test puts the animator into a state at a chosen moment, and the posed world
 * matrix of a part is compared with the part's own transform, which still holds the rest pose.
 * Distances come from the loaded render.json, so tuning that file does not break the expectations.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "platform/render/DemoScene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SoldierMotion.h"
#include "support/EngineFixture.h"

using namespace engine;
using platform::MotionRole;

namespace {

class SoldierMotionTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    settings_ = platform::RenderSettings::Load(testing_support::GameDataDir() + "/render.json");
    motion_ = std::make_unique<platform::SoldierMotion>(settings_.motion);
    GameObject& root = scene().CreateGameObject("Soldier");
    // Away from the origin, so a pose worked out in the wrong space lands visibly elsewhere.
    root.transform().setPosition({3, 0, 10});
    model_ = &scene().CreateGameObject("Stickman", &root.transform());
    animator_ = &model_->AddComponent<Animator>();
    animator_->setController(AnimatorController::Load(testing_support::GameDataDir() + "/animators/soldier.json"));
    legL_ = &Part("UpperLegL", {-0.12f, 0.65f, 0});
    legR_ = &Part("UpperLegR", {0.12f, 0.65f, 0});
    GameObject& guns = Part("Guns", {0, 0, 0});
    // The rifle is a child of the Guns part, so the recoil test also shows that a part's motion
    // carries over to what hangs below it.
    gun_ = &scene().CreateGameObject("rifle", &guns.transform());
    gun_->transform().setLocalPosition({0.2f, 1.2f, 0.35f});
  }
  GameObject& Part(const char* name, Vector3 at) {
    GameObject& go = scene().CreateGameObject(name, &model_->transform());
    go.transform().setLocalPosition(at);
    return go;
  }
  // Takes a point in the part's own space to its posed place in the world. The fourth component is
  // 1 so that the translation applies; the default point is the part's origin.
  Vector3 Posed(const GameObject& part, Vector3 local = Vector3(0.0f)) const {
    return Vector3(motion_->PosedWorldMatrix(*animator_, part) * Vector4(local, 1.0f));
  }

  // Declared before motion_, which is built from it, and so destroyed after it.
  platform::RenderSettings settings_;
  std::unique_ptr<platform::SoldierMotion> motion_;
  GameObject* model_ = nullptr;
  Animator* animator_ = nullptr;
  GameObject *legL_ = nullptr, *legR_ = nullptr, *gun_ = nullptr;
};

TEST_F(SoldierMotionTest, RunningSwingsTheLegsOppositeWaysAboutTheHips) {
  animator_->Play("run", 0.25f);  // the top of the stride
  // Pivots are indexed by role and given in the model's space, hence the model's transform.
  Vector3 hip = model_->transform().TransformPoint(settings_.motion.pivots[static_cast<int>(MotionRole::LegL)]);
  Vector3 footL = Posed(*legL_, {0, -0.6f, 0}), footR = Posed(*legR_, {0, -0.6f, 0});
  // The legs differ only in x at rest, so the left foot's z serves as the rest value for both.
  Vector3 restL = legL_->transform().TransformPoint({0, -0.6f, 0});
  EXPECT_LT(footL.z, restL.z - 0.2f);  // one foot back...
  EXPECT_GT(footR.z, restL.z + 0.2f);  // ...the other forward
  // The hip joint itself stays where it is, up to the body's bob.
  Vector3 hipPosed = Vector3(motion_->PosedWorldMatrix(*animator_, *legL_) *
                             Vector4(legL_->transform().InverseTransformPoint(hip), 1.0f));
  // The hip was taken into the leg's space through the rest transform and then posed, so a swing
  // about any other point would shift it in z.
  EXPECT_NEAR(hipPosed.z, hip.z, 1e-3f);
  EXPECT_NEAR(hipPosed.x, hip.x, 1e-3f);
  EXPECT_NEAR(hipPosed.y, hip.y + settings_.motion.runBob, 1e-3f);
}

TEST_F(SoldierMotionTest, TheGunKicksBackRightAfterTheShotAndSettles) {
  Vector3 rest = gun_->transform().position();
  struct Case {
    float time;
    bool recoiled;
  } cases[] = {{0.3f, false}, {0.45f, false}, {0.52f, true}, {0.98f, false}};
  for (const Case& c : cases) {
    animator_->Play("attack_rifle", c.time);
    // Positive when the gun has moved toward -z. More than half of attackRecoil counts as kicked
    // and less than a tenth as settled, which places the shot between 0.45 and 0.52.
    float back = rest.z - Posed(*gun_).z;
    if (c.recoiled) EXPECT_GT(back, settings_.motion.attackRecoil * 0.5f) << c.time;
    else EXPECT_LT(back, settings_.motion.attackRecoil * 0.1f) << c.time;
  }
}

TEST_F(SoldierMotionTest, WinnersJumpAndRagdollPartsKeepThePhysicsPose) {
  animator_->Play("win", 0.25f);
  // At 0.25 the jump curve, the absolute sine of 2 pi t, is at its peak of 1, so the whole winJump
  // is expected.
  EXPECT_NEAR(Posed(*legL_).y - legL_->transform().position().y, settings_.motion.winJump, 1e-3f);
  auto& body = legL_->AddComponent<Rigidbody>();
  // A body that is not kinematic is moved by physics. The animator is still in "win", so a pose
  // applied by mistake would lift the leg by winJump.
  body.setIsKinematic(false);
  Matrix4 posed = motion_->PosedWorldMatrix(*animator_, *legL_), physics = legL_->transform().localToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(posed[c][r], physics[c][r]);
}

TEST_F(SoldierMotionTest, ATransitionBlendsThePreviousStateIntoTheNext) {
  animator_->Play("idle");
  animator_->CrossFade("win", 0.2f);
  animator_->Advance(0.1f);  // half way
  ASSERT_TRUE(animator_->isInTransition());
  // Read from the animator, so the test does not depend on how the blend is eased.
  float w = animator_->blendWeight();
  platform::PartPose root = motion_->RootPose(*animator_);
  float fullJump = settings_.motion.winJump * std::abs(std::sin(2.0f * Mathf::PI * animator_->normalizedTime()));
  // Idle is expected to add no height, so the blend is the win jump scaled by its weight: a weight
  // of 0.5 gives half the jump.
  EXPECT_NEAR(root.offset.y, fullJump * w, 1e-4f);
}

}  // namespace
