#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Canvas;
}

namespace game {

// Hides a world-space canvas (a health bar, a hold bar) while scenery stands between it and
// the main camera, as the 3D view would hide it. Soldiers and trigger volumes do not hide
// it, nor does the object the canvas sits on.
class HiddenBehindScenery : public engine::Component {
 public:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool Blocked() const;
  // The sibling canvas, looked up until found (components live as long as their object).
  engine::Canvas* Target();
  // Whether this last switched the canvas on (1) or off (0); -1 until it has found its canvas
  // and switched it once. Only this component switches its canvas, so a frame that decides
  // the same leaves it alone. First, so that such a frame reads one line of the component.
  int8_t shown_ = -1;
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace game
