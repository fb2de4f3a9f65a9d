/*
 * Checks that a camera's mappings between world and screen agree with each other and with its
 * pose. Each test builds a main camera through the fixture, on a portrait screen of fixed size,
 * and projects known ground points. Results are compared within small tolerances, because the
 * matrix arithmetic rounds.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineFixture {
 protected:
  Camera& MakeCamera(bool ortho) {
    Screen::SetSize(1080, 1920);
    GameObject& go = scene().CreateGameObject("cam");
    go.transform().SetPositionAndRotation(Vector3(0, 20, -7), Euler(55, 0, 0));
    Camera& c = go.AddComponent<Camera>();
    c.orthographic = ortho;
    c.isMainCamera = true;
    return c;
  }
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  for (bool ortho : {false, true}) {
    Camera& cam = MakeCamera(ortho);
    Vector3 world(3, 0, 12);
    Vector3 screen = cam.WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0.0f);
    // The screen point's z carries depth, without which one pixel would stand for a whole line of
    // world points.
    Vector3 back = cam.ScreenToWorldPoint(screen);
    EXPECT_LT(glm::length(back - world), 1e-3f) << ortho;
    scene().Destroy(cam.gameObject());
    Step();
  }
}

TEST_F(CameraTest, ScreenCentreRayHitsGroundWhereCameraLooks) {
  Camera& cam = MakeCamera(false);
  EXPECT_EQ(Camera::main(), &cam);
  // From 20 up and pitched 55 degrees down, the view axis meets the ground 20 / tan 55 = 14 ahead,
  // at z = -7 + 14 = 7.
  Vector3 centre = cam.WorldToScreenPoint(Vector3(0, 0, 7));
  EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
  Ray ray = cam.ScreenPointToRay(Vector2(centre));
  float t = -ray.origin.y / ray.direction.y;
  Vector3 hit = ray.GetPoint(t);
  EXPECT_LT(glm::length(hit - Vector3(0, 0, 7)), 1e-3f);
  // Points to the right of the view land at larger x, and higher on screen further up the field.
  EXPECT_GT(cam.WorldToScreenPoint(Vector3(2, 0, 7)).x, centre.x);
  EXPECT_GT(cam.WorldToScreenPoint(Vector3(0, 0, 20)).y, centre.y);
}

}  // namespace
