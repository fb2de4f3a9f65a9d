/*
 * Computes on demand where a UI element lies; nothing is cached, so a change to a field or a
 * parent shows in the next call. Resolve is the core: it climbs to the top of the chain, then
 * comes back down, placing each rect in its parent's and accumulating scale. canvasRect applies
 * that mapping, and the screen and world functions convert its result through the root canvas.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& go) {
  if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
  return go.AddComponent<RectTransform>();
}

void RectTransform::StretchToParent() {
  anchorMin = Vector2(0.0f);
  anchorMax = Vector2(1.0f);
  anchoredPosition = Vector2(0.0f);
  sizeDelta = Vector2(0.0f);
}

RectTransform* RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  // Only the direct parent counts: under a plain Transform, an element becomes the top of its own
  // layout chain.
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* outer = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) outer = c;
  return outer;
}

Rect RectTransform::PlaceIn(const Rect& parent) const {
  // In an 800-wide parent starting at 0, anchors 0 and 1 with sizeDelta -20 and a centred pivot
  // give width 780, pivot point 400 and left edge 10.
  Vector2 lo = parent.min() + anchorMin * parent.size();
  Vector2 hi = parent.min() + anchorMax * parent.size();
  Vector2 size = (hi - lo) + sizeDelta;
  Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
  Vector2 min = pivotPoint - pivot * size;
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  Rect placed = Resolve().layout;
  Vector2 size = placed.size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform::Placement RectTransform::Resolve() const {
  Placement p;
  // The parent is tried before the object's own canvas, so a nested canvas is placed like any
  // other element.
  if (const RectTransform* parent = parentRect()) {
    p = parent->Resolve();
  } else if (const Canvas* c = gameObject().GetComponent<Canvas>()) {
    p.layout = c->rect();  // the root canvas is its own layout space
    return p;
  } else {
    // An element outside any canvas lays out against the screen.
    p.layout = {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  Rect placed = PlaceIn(p.layout);
  Vector2 pivotPoint = placed.min() + pivot * placed.size();
  Vector2 s = Vector2(transform().localScale());
  // Scale about the pivot, then on through the parent's mapping.
  p.offset += (pivotPoint - s * pivotPoint) * p.scale;
  // Must follow the offset, which needs the parent's scale. With a pivot at 100 and scale 2 the
  // offset is -100, so 100 stays put and 110 maps to 120.
  p.scale *= s;
  p.layout = placed;
  return p;
}

Rect RectTransform::canvasRect() const {
  Placement p = Resolve();
  Vector2 a = p.layout.min() * p.scale + p.offset;
  Vector2 b = p.layout.max() * p.scale + p.offset;
  // A negative scale swaps the corners, so the minimum and maximum are taken afresh.
  return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = canvasRect();
  std::array<Vector2, 4> corners{Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()),
                                 Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin())};
  std::array<Vector3, 4> out;
  const Canvas* c = canvas();
  for (size_t i = 0; i < 4; ++i) out[i] = c ? c->CanvasToWorldPoint(corners[i]) : Vector3(corners[i], 0.0f);
  return out;
}

void RectTransform::SetScreenCenter(Vector2 screen) {
  const Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  if (scale <= 0.0f) return;
  anchoredPosition += (screen - screenRect().center()) / scale;
}

Rect RectTransform::screenRect() const {
  const Canvas* c = canvas();
  Rect r = canvasRect();
  if (!c) return r;
  // Two opposite corners are enough here; seen through a world-space canvas's camera, any corner
  // can be the extreme one, so all four are tested below.
  if (c->isScreenSpace())
    return Rect::MinMax(c->CanvasToScreenPoint(r.min()), c->CanvasToScreenPoint(r.max()));
  Vector2 lo(1e30f), hi(-1e30f);
  for (Vector2 corner : {r.min(), r.max(), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMin())}) {
    Vector2 s = c->CanvasToScreenPoint(corner);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  const Canvas* c = canvas();
  Vector2 point = screen;
  if (c && !c->ScreenToCanvasPoint(screen, point)) return false;
  return canvasRect().Contains(point);
}

}  // namespace engine
