/*
 * Derives the visual state from two flags, interactable_ and pointerDown_, and announces it by
 * trigger name. The setter and the pointer handlers change a flag and then call Transition, which
 * fires the event if the state differs or the call is forced. Evaluate yields only Normal, Pressed
 * or Disabled.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const std::string& AnimationTriggers::For(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return highlightedTrigger;
    case SelectionState::Pressed:
      return pressedTrigger;
    case SelectionState::Selected:
      return selectedTrigger;
    case SelectionState::Disabled:
      return disabledTrigger;
    case SelectionState::Normal:
      break;
  }
  return normalTrigger;
}

void Selectable::Awake() { RectTransform::Of(gameObject()); }

void Selectable::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Drops the press, so switching back on while the button is still held gives Normal, not
  // Pressed.
  if (!on) pointerDown_ = false;
  if (isActiveAndEnabled()) Transition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

SelectionState Selectable::Evaluate() const {
  if (!interactable_) return SelectionState::Disabled;
  return pointerDown_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::Transition(bool force) {
  SelectionState next = Evaluate();
  if (next == state_ && !force) return;
  // Stored before the event fires, so listeners that ask for the current state see the new one.
  state_ = next;
  onStateTrigger.Invoke(animationTriggers.For(next));
}

// Forced, because OnDisable updates state_ without firing and the state may look unchanged.
void Selectable::OnEnable() { Transition(true); }

void Selectable::OnDisable() {
  pointerDown_ = false;
  state_ = Evaluate();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  Transition(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
  if (!pointerDown_) return;
  pointerDown_ = false;
  Transition(false);
}

}  // namespace engine
