#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// The layout of a UI element, next to its object's Transform. Its rect is placed
// inside the parent's rect: the anchors are fractions of the parent's rect, the
// pivot a fraction of its own, anchoredPosition the pivot's offset from the anchor
// point and sizeDelta what is added to the span between the anchors. The object's
// Transform scale (x, y) scales the element about its pivot, so animations can pop
// it; position and rotation of the Transform are not used inside a canvas.
//
// Canvas space is the root canvas's units (screen pixels divided by the canvas's
// scale factor for a screen-space canvas, origin at the bottom left).
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& go);

  // Anchors to the parent's edges with no offsets: the element fills its parent.
  void StretchToParent();

  // Own size and position relative to the pivot, before any scale.
  Rect rect() const;
  // Where the element lies in its root canvas, scales included.
  Rect canvasRect() const;
  // Where it lies on the screen in pixels. For a world-space canvas, the bounds of its
  // projected corners as the canvas's camera sees them.
  Rect screenRect() const;
  // Bottom left, top left, top right, bottom right: world positions for a world-space
  // canvas, screen pixels (z 0) for the others, as the UI camera sees them.
  std::array<Vector3, 4> GetWorldCorners() const;
  // Whether a screen point falls inside the element, as the event system tests it.
  bool ContainsScreenPoint(Vector2 screen) const;
  // Moves the element (by its anchored position) so that its centre lies on a screen point.
  // Screen-space canvases only; markers and pointers that follow things use it.
  void SetScreenCenter(Vector2 screen);

  // The outermost canvas above (or on) this object; null outside any canvas.
  Canvas* canvas() const;
  RectTransform* parentRect() const;

 private:
  // canvas = local * scale + offset, for points in this element's layout space.
  struct Placement {
    Rect layout;
    Vector2 scale{1.0f};
    Vector2 offset{0.0f};
  };
  Placement Resolve() const;
  // This element's rect within a parent rect, in the parent's layout space.
  Rect PlaceIn(const Rect& parent) const;
};

}  // namespace engine
