#pragma once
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
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace game
