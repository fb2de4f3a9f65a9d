/*
 * Routes pointer clicks and code-made presses through one interactable check.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
