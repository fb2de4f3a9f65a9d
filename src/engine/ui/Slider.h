#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value in [minValue, maxValue] set by pressing and dragging along the slider. The
// fill rect's anchors and the handle rect's anchors follow the value; a filled Image on
// the fill rect gets its fill amount too. The pointer maps onto the handle's parent
// rect, else the fill's parent, else the slider's own rect.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Its per-frame call only follows a drag: the rest of the time it has none.
  Slider() { SetIdle(true); }

  Direction direction = Direction::LeftToRight;
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or rounding re-clamps the value (and notifies if it moved).
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool on);

  float value() const { return value_; }
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(Vector2 screen);
  void SetDragging(bool on) {
    dragging_ = on;
    SetIdle(!on);
  }
  bool horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
  bool wholeNumbers_ = false;
  bool dragging_ = false;
};

}  // namespace engine
