#pragma once
#include "engine/core/Component.h"

namespace game {

// Draws the screen transition from its animator's state: nothing while open, a circle that
// closes over the screen while closing, the covered screen once closed.
class TransitionCircle : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
