#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (by name, resolved by the renderer) tinted by the colour. A filled image
// shows only fillAmount of itself, as bars and radial timers do.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;  // empty: a plain rectangle of the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to [0, 1]

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
