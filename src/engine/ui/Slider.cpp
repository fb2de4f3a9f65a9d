/*
 * Keeps a value within a range, shows it through the anchors of the fill and handle, and lets the
 * pointer drag it. Changes go through Set, which clamps, updates the visuals and then notifies. A
 * press starts a drag and jumps to the pointer; Update continues it until the button is up or the
 * slider stops being interactable.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamped(float v) const {
  // A NaN differs from itself, so if stored it would make Set see a change on each call.
  if (std::isnan(v)) v = min_;
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float next = Clamped(v);
  bool changed = next != value_;
  value_ = next;
  // Needed even for an unchanged value: with minimum 0 and value 5, raising the maximum from 10 to
  // 20 moves the fraction from 0.5 to 0.25.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::setMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::setMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(min_, max_)) return 0.0f;
  return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float t) { setValue(Mathf::Lerp(min_, max_, t)); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    fill->anchorMin[axis] = reversed() ? 1.0f - t : 0.0f;
    fill->anchorMax[axis] = reversed() ? 1.0f : t;
    if (Image* image = fill->gameObject().GetComponent<Image>(); image && image->type == Image::Type::Filled)
      image->setFillAmount(t);
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reversed() ? 1.0f - t : t;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

void Slider::Start() { UpdateVisuals(); }

void Slider::FollowPointer(Vector2 screen) {
  const RectTransform* area = nullptr;
  // Anchors are fractions of the parent's rect, so the pointer is measured against the handle's
  // parent, else the fill's, else the slider itself.
  if (RectTransform* h = handleRect.get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRect();
  if (!area) area = &RectTransform::Of(gameObject());
  Vector2 point = screen;
  if (const Canvas* c = area->canvas(); c && !c->ScreenToCanvasPoint(screen, point)) return;
  Rect r = area->canvasRect();
  int axis = horizontal() ? 0 : 1;
  float extent = r.size()[axis];
  if (extent <= 0.0f) return;
  float t = Mathf::Clamp01((point[axis] - r.min()[axis]) / extent);
  setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  // The base handler ignores such a press without telling, so the check is repeated before
  // dragging starts.
  if (!IsInteractable()) return;
  SetDragging(true);
  FollowPointer(data.position);
}

void Slider::OnPointerUp(const PointerEventData& data) {
  Selectable::OnPointerUp(data);
  SetDragging(false);
}

void Slider::OnDisable() {
  Selectable::OnDisable();
  SetDragging(false);  // a press that outlives the slider's absence does not drag it
}

void Slider::Update() {
  if (!dragging_) return;
  if (!Input::GetMouseButton(0) || !IsInteractable()) {
    SetDragging(false);
    return;
  }
  // While the mouse rests, a value set by code during the drag is not overwritten.
  if (Input::mouseDelta() != Vector2(0.0f)) FollowPointer(Vector2(Input::mousePosition()));
}

}  // namespace engine
