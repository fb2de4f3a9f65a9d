#pragma once
#include "engine/core/Component.h"

namespace engine {

// Lines up the active children of its element in a centred row, each at its own width
// plus `spacing`; children added at run time (card tiles) take their place at once.
class HorizontalLayoutGroup : public Component {
 public:
  float spacing = 0.0f;

  void Awake() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
