#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// The trigger names a selectable's animator controller uses for its states.
struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
  const std::string& For(SelectionState state) const;
};

// What buttons, toggles and sliders share: whether they take the pointer, and their
// visual state. Each state change fires onStateTrigger with the state's trigger name,
// and so does enabling the element, so content can forward them to an Animator's
// SetTrigger and keep the animation in step (a "pop" on press).
class Selectable : public Component {
 public:
  AnimationTriggers animationTriggers;
  Event<const std::string&> onStateTrigger;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Interactable, enabled and on an active object.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const { return state_; }
  bool isPointerDown() const { return pointerDown_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  SelectionState Evaluate() const;
  void Transition(bool force);

  bool interactable_ = true;
  bool pointerDown_ = false;
  SelectionState state_ = SelectionState::Normal;
};

}  // namespace engine
