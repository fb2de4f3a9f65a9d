#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "platform/gl/GlApi.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/WindowFixture.h"

using namespace engine;

namespace {

// A unit cube standing on a grey plane, seen from above and behind, with the light
// coming down at 45 degrees from -x: the cube's shadow lies on the plane toward +x.
class ShadowPixelTest : public testing_support::WindowFixture {
 protected:
  void BuildScene(Scene& s) override {
    GameObject& cam = s.CreateGameObject("Camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.isMainCamera = true;
    cam.transform().setPosition({0, 7, 4});
    cam.transform().LookAt({0, 0, 10});
    box_ = &s.CreateGameObject("Box");
    grey_ = {"grey", {0.6f, 0.6f, 0.6f, 1}, Vector3(0.0f), false, false};
    red_ = {"red", {0.8f, 0.2f, 0.2f, 1}, Vector3(0.0f), false, false};
    GameObject& ground = s.CreateGameObject("Ground");
    ground.transform().setPosition({0, 0, 10});
    ground.transform().setLocalScale(Vector3(3.0f, 1.0f, 3.0f));
    auto& plane = ground.AddComponent<MeshRenderer>();
    plane.mesh = PrimitiveMesh::Plane;
    plane.material = &grey_;  // casts too: it must not shadow itself
    box_->transform().setPosition({0, 0.5f, 10});
    box_->AddComponent<MeshRenderer>().material = &red_;
  }

  // Draws the scene with these settings and reads back the frame.
  void Draw(const platform::RenderSettings& settings) {
    platform::SceneRenderer renderer(settings);
    Draw(renderer);
  }
  void Draw(platform::SceneRenderer& renderer) {
    const int w = backend_->width(), h = backend_->height();
    renderer.Render(*SceneManager::activeScene(), Camera::main(), w, h);
    frame_.assign(static_cast<size_t>(w) * h * 4, 0);
    platform::Gl().Finish();
    platform::Gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    platform::Gl().ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
  }
  // The green channel where a world point lands (rows bottom up, as GL reads them).
  int GreenAt(Vector3 world) const {
    Vector3 p = Camera::main()->WorldToScreenPoint(world);
    size_t i = (static_cast<size_t>(p.y) * backend_->width() + static_cast<size_t>(p.x)) * 4;
    return frame_[i + 1];
  }
  static platform::RenderSettings Settings(bool shadows) {
    auto s = platform::RenderSettings::Load(testing_support::GameDataDir() + "/render.json");
    s.lightDirection = {1, -1, 0};
    s.shadows.enabled = shadows;
    return s;
  }

  GameObject* box_ = nullptr;
  Material grey_, red_;
  std::vector<uint8_t> frame_;
};

TEST_F(ShadowPixelTest, ACubeDarkensThePlaneAwayFromTheLightOnlyWithShadowsOn) {
  Step();
  // Points on the plane: in the shadow, right at the cube's foot (a bias that lifts the
  // shadow off its caster would leave this lit), on the lit side, and far off.
  const Vector3 shadowed{1.0f, 0, 10}, atTheFoot{0.6f, 0, 10.2f}, litSide{-1.0f, 0, 10}, far{3.5f, 0, 13};
  const Vector3 top{0, 1.0f, 10};  // the cube's lit top must not shade itself
  struct Sample {
    int shadowed, atTheFoot, litSide, far, top;
  };
  auto sample = [&](bool shadows, float softness) {
    platform::RenderSettings settings = Settings(shadows);
    settings.shadows.softness = softness;
    Draw(settings);
    return Sample{GreenAt(shadowed), GreenAt(atTheFoot), GreenAt(litSide), GreenAt(far), GreenAt(top)};
  };
  const Sample off = sample(false, 0.0f);
  // Off, the plane is one shade everywhere the light falls.
  EXPECT_NEAR(off.shadowed, off.litSide, 2);
  EXPECT_NEAR(off.far, off.litSide, 2);
  // One filtered lookup and the wider filter of four.
  for (float softness : {0.0f, 1.0f}) {
    SCOPED_TRACE(softness);
    const Sample on = sample(true, softness);
    EXPECT_LT(on.shadowed, off.shadowed - 20) << "the shadow darkens the plane";
    EXPECT_LT(on.atTheFoot, off.atTheFoot - 20) << "the shadow starts at the cube";
    EXPECT_NEAR(on.litSide, off.litSide, 2) << "the side toward the light stays lit";
    EXPECT_NEAR(on.far, off.far, 2) << "open ground stays lit";
    EXPECT_NEAR(on.top, off.top, 2) << "no acne on the cube";
  }
}

TEST_F(ShadowPixelTest, APillarOutsideTheViewStillShadowsTheGroundInIt) {
  GameObject& pillar = SceneManager::activeScene()->CreateGameObject("Pillar");
  pillar.transform().setPosition({-4.5f, 2.0f, 10});
  pillar.transform().setLocalScale({1, 4, 1});
  pillar.AddComponent<MeshRenderer>().material = &red_;
  Step();
  ASSERT_LT(Camera::main()->WorldToScreenPoint({-4.0f, 4.0f, 10}).x, 0.0f) << "the pillar is off screen";
  const Vector3 inItsShadow{-2.0f, 0, 10};
  ASSERT_GT(Camera::main()->WorldToScreenPoint(inItsShadow).x, 0.0f);
  Draw(Settings(false));
  const int plain = GreenAt(inItsShadow);
  // Even with a short reach keeping the box tight around what the camera sees.
  platform::RenderSettings near = Settings(true);
  near.shadows.maxDistance = 12.0f;
  Draw(near);
  EXPECT_LT(GreenAt(inItsShadow), plain - 20);
}

TEST_F(ShadowPixelTest, TheMapIsKeptWhileTheCameraStandsStillAndRedrawnWhenItMoves) {
  Step();
  platform::RenderSettings settings = Settings(true);
  settings.shadows.redrawEvery = 3;
  platform::SceneRenderer renderer(settings);
  const Vector3 oldShadow{1.0f, 0, 10}, newShadow{1.0f, 0, 12};
  Draw(renderer);
  const int lit = GreenAt(newShadow), dark = GreenAt(oldShadow);
  ASSERT_LT(dark, lit - 20);
  box_->transform().setPosition({0, 0.5f, 12});
  for (int frame = 2; frame <= 3; ++frame) {
    Draw(renderer);
    EXPECT_NEAR(GreenAt(oldShadow), dark, 2) << "frame " << frame << " keeps the map";
    EXPECT_EQ(renderer.stats().shadowCasters, 2) << "the kept map's casters";
    EXPECT_FALSE(renderer.stats().shadowMapDrawn);
  }
  Draw(renderer);
  EXPECT_TRUE(renderer.stats().shadowMapDrawn);
  EXPECT_NEAR(GreenAt(oldShadow), lit, 2) << "the third frame after redraws it";
  EXPECT_NEAR(GreenAt(newShadow), dark, 2);

  box_->transform().setPosition({0, 0.5f, 10});
  Camera::main()->transform().setPosition({0.01f, 7, 4});
  Draw(renderer);
  EXPECT_NEAR(GreenAt(oldShadow), dark, 2) << "a camera that moved has the map redrawn at once";
}

}  // namespace
