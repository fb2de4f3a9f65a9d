/*
 * Both setters funnel into ShowGraphic, which copies the state to the graphic's enabled flag;
 * OnEnable repeats it so the initial state shows too.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
