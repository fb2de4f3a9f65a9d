/*
 * Checks the factor by which a canvas scaler turns canvas units into pixels. The first test goes
 * through a live canvas and confirms that the factor, the canvas size and the screen rectangles of
 * its children agree; the second asks a bare scaler directly for its other modes and for a zero
 * reference resolution.
 */
#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "support/UIFixture.h"

using namespace engine;

namespace {

class CanvasScalerTest : public testing_support::UIFixture {};

TEST_F(CanvasScalerTest, ScalesWithScreenSizeAtTheGamesReferenceResolutions) {
  Canvas& canvas = MakeCanvas("hud");
  CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Anchored to the top right corner, 10 units in from each edge.
  Image& corner = MakeImage("corner", canvas, {0, 0}, {200, 100});
  RectTransform& rt = corner.rectTransform();
  rt.anchorMin = rt.anchorMax = rt.pivot = Vector2(1, 1);
  rt.anchoredPosition = Vector2(-10, -10);
  Image& full = MakeImage("backdrop", canvas, {0, 0}, {0, 0});
  full.rectTransform().StretchToParent();

  const Vector2 references[] = {{4100, 1440}, {3000, 1440}, {2560, 1440}};
  const Vector2 screens[] = {{1080, 1920}, {540, 960}, {1440, 3200}, {2560, 1440}};
  for (Vector2 ref : references) {
    for (Vector2 screen : screens) {
      for (float match : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "reference " << ref.x << "x" << ref.y << ", screen " << screen.x
                                        << "x" << screen.y << ", match " << match);
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // Set at run time, as the game does: it takes effect with no frame in between.
        scaler.referenceResolution = ref;
        scaler.matchWidthOrHeight = match;
        // The width and height ratios are blended as powers, not averaged. For screen 1080x1920
        // and reference 3000x1440 the ratios are 0.36 and 1.333: match 0 gives 0.36, match 1 gives
        // 1.333, and match 0.5 gives √0.48, about 0.693.
        float expected = std::pow(screen.x / ref.x, 1.0f - match) * std::pow(screen.y / ref.y, match);
        float s = canvas.scaleFactor();
        EXPECT_NEAR(s, expected, 1e-4f * expected);

        // The canvas is measured in units, so its size times the factor must give back the pixels:
        // at 0.36 it is 3000 units wide, and 3000 × 0.36 = 1080.
        Rect whole = canvas.rect();
        EXPECT_NEAR(whole.width * s, screen.x, 1e-2f);
        EXPECT_NEAR(whole.height * s, screen.y, 1e-2f);
        Rect back = full.rectTransform().screenRect();
        EXPECT_NEAR(back.xMax(), screen.x, 1e-2f);
        EXPECT_NEAR(back.yMax(), screen.y, 1e-2f);

        Rect r = rt.screenRect();
        // Offsets scale along with sizes. At 0.36 the 10 unit margin is 3.6 pixels and the image
        // covers 72x36.
        EXPECT_NEAR(r.xMax(), screen.x - 10 * s, 1e-2f);
        EXPECT_NEAR(r.yMax(), screen.y - 10 * s, 1e-2f);
        EXPECT_NEAR(r.width, 200 * s, 1e-2f);
        EXPECT_NEAR(r.height, 100 * s, 1e-2f);
      }
    }
  }
}

TEST_F(CanvasScalerTest, OtherModesPickTheirRatio) {
  CanvasScaler scaler;
  scaler.referenceResolution = Vector2(3000, 1440);
  const Vector2 screen(1080, 1920);  // width ratio 0.36, height ratio 1.333
  struct Case {
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float expected;
  } cases[] = {
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0.36f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink,
       1920.0f / 1440.0f},
      {CanvasScaler::ScaleMode::ConstantPixelSize, CanvasScaler::ScreenMatchMode::Expand, 1.0f},
  };
  // Expand takes the smaller of the two ratios and Shrink the larger, while ConstantPixelSize
  // ignores the screen and stays at 1.
  for (const Case& c : cases) {
    scaler.uiScaleMode = c.mode;
    scaler.screenMatchMode = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(screen), c.expected, 1e-5f);
  }
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(0, 0);  // nonsense from a data file must not divide by zero
  EXPECT_TRUE(std::isfinite(scaler.ScaleFactorFor(screen)));
}

}  // namespace
