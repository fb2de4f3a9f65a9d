#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // A zero or negative reference would divide by zero: treat it as one pixel.
  float refW = std::max(referenceResolution.x, 1.0f), refH = std::max(referenceResolution.y, 1.0f);
  float wRatio = std::max(screenSize.x, 1.0f) / refW, hRatio = std::max(screenSize.y, 1.0f) / refH;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wRatio, hRatio);
    case ScreenMatchMode::Shrink:
      return std::max(wRatio, hRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms keeps a half-way match symmetric: twice as wide and half as
  // tall as the reference gives a factor of one.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logScale = std::lerp(std::log2(wRatio), std::log2(hRatio), match);
  return std::exp2(logScale);
}

}  // namespace engine
