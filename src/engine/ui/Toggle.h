#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch flipped by a click. The graphic (a check mark) is shown while on.
class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
