#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Fires onClick when clicked while interactable; a non-interactable button still
// takes the pointer but ignores it.
class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
  // A click from code (the autoplayer, keyboard shortcuts), under the same rule.
  void Press();
};

}  // namespace engine
