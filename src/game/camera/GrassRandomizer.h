#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// Gives every tuft under this object a random size and heading, once, when it wakes.
class GrassRandomizer : public engine::Component {
 public:
  float min_Value = 0.6f;
  float max_Value = 1.4f;
  // The last draw.
  float tempScale = 1.0f;
  float randomYEuler = 0.0f;
  engine::Vector3 tempScaleV3{1.0f};
  engine::Vector3 tempEulv3{0.0f};

  void Awake() override;
};

}  // namespace game
