#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/render/WindowFixture.h"

using namespace engine;

namespace {

// A grey sky, a camera at the origin looking along +z, and a few things in front of it.
class RendererPixelTest : public testing_support::WindowFixture {
 protected:
  void BuildScene(Scene& s) override {
    GameObject& cam = s.CreateGameObject("Camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.isMainCamera = true;
    camera.backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    camera.cullingMask = ~(1u << 7);
    red_ = {"red", {1, 0, 0, 1}, Vector3(0.0f), true, false};
    green_ = {"green", {0, 1, 0, 1}, Vector3(0.0f), true, false};
    glass_ = {"glass", {0, 0, 1, 0.5f}, Vector3(0.0f), true, true};
    Cube(s, "Red", {-2, 0, 10}, &red_, 0);
    Cube(s, "Hidden", {2, 0, 10}, &green_, 7);                      // a layer the camera leaves out
    Cube(s, "Off", {2, 2, 10}, &green_, 0)->setEnabled(false);      // a disabled renderer
    Cube(s, "Core", {0, -2, 10}, &green_, 0)->transform().setLocalScale(Vector3(0.3f));
    Cube(s, "Glass", {0, -2, 10}, &glass_, 0);  // half see-through, around the core

    GameObject& hud = s.CreateGameObject("HUD");
    hud.AddComponent<Canvas>();
    GameObject& bar = s.CreateGameObject("Bar", &hud.transform());
    auto& rt = RectTransform::Of(bar);
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0, 1};
    rt.anchoredPosition = {20, -20};
    rt.sizeDelta = {200, 40};
    auto& fill = bar.AddComponent<Image>();
    fill.color = {1, 1, 0, 1};
    fill.type = Image::Type::Filled;
    fill.setFillAmount(0.25f);
    GameObject& label = s.CreateGameObject("Label", &hud.transform());
    auto& lr = RectTransform::Of(label);
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 0};
    lr.pivot = {0.5f, 0};
    lr.sizeDelta = {0, 100};
    auto& text = label.AddComponent<Text>();
    text.text = "WWWW";
    text.fontSize = 60;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAnchor::MiddleRight;
    // Card art: the scope of data/icons.json on a white tile in the top right corner.
    GameObject& icon = s.CreateGameObject("Icon", &hud.transform());
    auto& ir = RectTransform::Of(icon);
    ir.anchorMin = ir.anchorMax = ir.pivot = {1, 1};
    ir.anchoredPosition = {-20, -20};
    ir.sizeDelta = {160, 160};
    icon.AddComponent<Image>().sprite = "soldier3";
  }
  MeshRenderer* Cube(Scene& s, const char* name, Vector3 at, const Material* m, int layer) {
    GameObject& go = s.CreateGameObject(name);
    go.transform().setPosition(at);
    go.setLayer(layer);
    auto& r = go.AddComponent<MeshRenderer>();
    r.material = m;
    return &r;
  }
  // The colour where a world point lands on the screen.
  const uint8_t* At(Vector3 world) {
    Vector3 p = Camera::main()->WorldToScreenPoint(world);
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static bool Near(const uint8_t* p, int r, int g, int b, int tol = 12) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }

  Material red_, green_, glass_;
};

TEST_F(RendererPixelTest, DrawsEnabledRenderersOnVisibleLayersAndBlendsTransparentOnes) {
  Step();
  Capture();
  EXPECT_TRUE(Near(At({-2, 0, 10}), 255, 0, 0)) << "the red cube";
  EXPECT_TRUE(Near(At({2, 0, 10}), 128, 128, 128)) << "a culled layer shows the sky";
  EXPECT_TRUE(Near(At({2, 2, 10}), 128, 128, 128)) << "a disabled renderer shows the sky";
  const uint8_t* glass = At({0, -2, 10});
  // Only the near side blends over the core: the far side is hidden behind it, and a
  // see-through shape never blends its own two sides over each other.
  EXPECT_TRUE(Near(glass, 0, 128, 128, 20)) << "half blue over the green core: " << int(glass[0]) << " " << int(glass[1]) << " " << int(glass[2]);
}

TEST_F(RendererPixelTest, HudImagesShowTheirFillAndTextKeepsItsAlignment) {
  Step();
  Capture();
  const int top = backend_->height() - 40;  // the bar's middle row
  EXPECT_TRUE(Near(Pixel(30, top), 255, 255, 0)) << "the filled quarter";
  EXPECT_TRUE(Near(Pixel(60, top), 255, 255, 0));
  EXPECT_TRUE(Near(Pixel(150, top), 128, 128, 128)) << "past the fill";
  int leftHalf = 0, rightHalf = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < backend_->width(); ++x)
      if (Near(Pixel(x, y), 255, 255, 255, 30)) (x < backend_->width() / 2 ? leftHalf : rightHalf)++;
  EXPECT_EQ(leftHalf, 0);  // right-aligned letters stay on the right
  EXPECT_GT(rightHalf, 500);
}

TEST_F(RendererPixelTest, ACardSpriteIsDrawnAsItsShapesOverATileOfTheImagesColour) {
  Step();
  Capture();
  const int cx = backend_->width() - 100, cy = backend_->height() - 100;  // the icon's middle
  EXPECT_TRUE(Near(Pixel(cx, cy), 0xC0, 0x39, 0x2B, 20)) << "the red dot";
  EXPECT_TRUE(Near(Pixel(cx + 40, cy + 40), 0x1E, 0x22, 0x28, 20)) << "the dark ring";
  EXPECT_TRUE(Near(Pixel(cx + 25, cy - 25), 0xBF, 0xD7, 0xE8, 20)) << "the lens";
  EXPECT_TRUE(Near(Pixel(cx - 72, cy), 255, 255, 255)) << "the tile in the image's colour";
}

}  // namespace
