#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Lines up the active children of its element in rows of `columns` cells from the top
// down, each row centred, `cellSize` apart from centre to centre; children added at run
// time (card tiles) take their place at once.
class GridLayoutGroup : public Component {
 public:
  int columns = 4;
  Vector2 cellSize{100.0f, 100.0f};

  void Awake() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
