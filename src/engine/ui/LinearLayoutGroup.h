#pragma once
#include "engine/core/Component.h"

namespace engine {

// Lines up the active children of its element in a centred row (left to right) or column
// (bottom to top), each at its own size plus `spacing`; children added at run time (card
// tiles, map nodes) take their place at once.
class LinearLayoutGroup : public Component {
 public:
  float spacing = 0.0f;

  void Awake() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine
