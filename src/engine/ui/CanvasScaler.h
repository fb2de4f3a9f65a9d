#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Sets the scale factor of the screen-space canvas on its object, so a layout made
// for one resolution fits others.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,   // scaleFactor as set
    ScaleWithScreenSize  // from the screen size against referenceResolution
  };
  enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the width and height ratios (in log space) by matchWidthOrHeight
    Expand,              // the smaller ratio: the whole reference layout stays on screen
    Shrink,              // the larger ratio: the reference layout covers the screen
  };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 matches the width, 1 the height

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
