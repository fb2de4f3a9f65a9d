#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "support/UIFixture.h"

using namespace engine;

namespace {

class RectTransformTest : public testing_support::UIFixture {
 protected:
  static void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
  }
};

TEST_F(RectTransformTest, NestedAnchorsPivotsAndScalesPlaceTheElement) {
  Canvas& canvas = MakeCanvas("ui");
  canvas.gameObject().AddComponent<CanvasScaler>().scaleFactor = 2.0f;  // 1000x2000 px = 500x1000 units

  GameObject& panelGo = scene().CreateGameObject("panel", &canvas.transform());
  RectTransform& panel = RectTransform::Of(panelGo);
  panel.anchorMin = Vector2(0, 0);
  panel.anchorMax = Vector2(1, 0.5f);
  panel.sizeDelta = Vector2(-100, 0);  // 50 in from each side
  ExpectRect(panel.canvasRect(), 50, 0, 400, 500);
  ExpectRect(panel.rect(), -200, -250, 400, 500);

  GameObject& badgeGo = scene().CreateGameObject("badge", &panelGo.transform());
  RectTransform& badge = RectTransform::Of(badgeGo);
  badge.anchorMin = badge.anchorMax = badge.pivot = Vector2(1, 1);
  badge.anchoredPosition = Vector2(-10, -10);
  badge.sizeDelta = Vector2(200, 100);
  ExpectRect(badge.canvasRect(), 240, 390, 200, 100);

  // A pop animation scales the badge about its pivot, the top right corner.
  badgeGo.transform().setLocalScale(Vector3(0.5f, 0.5f, 1));
  ExpectRect(badge.canvasRect(), 340, 440, 100, 50);
  // Scaling the panel about its centre (250, 250) carries the badge with it.
  panelGo.transform().setLocalScale(Vector3(0.5f, 0.5f, 1));
  ExpectRect(badge.canvasRect(), 295, 345, 50, 25);
  ExpectRect(badge.screenRect(), 590, 690, 100, 50);
  EXPECT_TRUE(badge.ContainsScreenPoint(Vector2(600, 700)));
  EXPECT_FALSE(badge.ContainsScreenPoint(Vector2(580, 700)));
  EXPECT_EQ(badge.canvas(), &canvas);
}

TEST_F(RectTransformTest, WorldSpaceCanvasMapsPointerRaysOntoItsPlane) {
  GameObject& camGo = scene().CreateGameObject("camera");
  camGo.transform().setPosition(Vector3(0, 0, -10));
  Camera& cam = camGo.AddComponent<Camera>();
  cam.isMainCamera = true;

  // 200x100 units at a hundredth of a world unit each: a 2x1 panel facing the camera.
  Canvas& canvas = MakeCanvas("sign", 0, RenderMode::WorldSpace);
  canvas.rectTransform().sizeDelta = Vector2(200, 100);
  canvas.transform().setLocalScale(Vector3(0.01f));
  Image& dot = MakeImage("dot", canvas, {125, 50}, {50, 50});  // centre 25 units right of the pivot

  auto corners = dot.rectTransform().GetWorldCorners();
  EXPECT_LT(glm::length(corners[0] - Vector3(0.0f, -0.25f, 0)), 1e-4f);
  EXPECT_LT(glm::length(corners[2] - Vector3(0.5f, 0.25f, 0)), 1e-4f);

  Vector2 onDot(cam.WorldToScreenPoint(Vector3(0.25f, 0, 0)));
  Vector2 beside(cam.WorldToScreenPoint(Vector3(-0.5f, 0, 0)));
  EXPECT_TRUE(dot.rectTransform().ContainsScreenPoint(onDot));
  EXPECT_FALSE(dot.rectTransform().ContainsScreenPoint(beside));
  Vector2 local;
  ASSERT_TRUE(canvas.ScreenToCanvasPoint(onDot, local));
  EXPECT_NEAR(local.x, 25.0f, 1e-2f);
  EXPECT_NEAR(local.y, 0.0f, 1e-2f);

  // Behind the camera, the pointer can no longer land on it.
  canvas.transform().setPosition(Vector3(0, 0, -20));
  EXPECT_FALSE(canvas.ScreenToCanvasPoint(onDot, local));
}

}  // namespace
