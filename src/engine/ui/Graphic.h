#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws over its element's rect, and what the event system's
// ray casts hit. An element with raycastTarget off lets the pointer through.
class Graphic : public Component {
 public:
  Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};  // alpha included
  bool raycastTarget = true;

  void Awake() override;

  RectTransform& rectTransform();
  const RectTransform* rectTransform() const;
  // The root canvas it is drawn on; null outside any canvas.
  Canvas* canvas() const;
};

}  // namespace engine
