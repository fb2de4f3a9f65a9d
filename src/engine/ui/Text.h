#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits inside its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A label drawn by the renderer inside its element's rect.
class Text : public Graphic {
 public:
  Text() { color = Vector4(0.196f, 0.196f, 0.196f, 1.0f); }

  std::string text;
  std::string font;   // empty: the renderer's default font
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
};

}  // namespace engine
