#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Runs an AnimatorController on its object: parameters, the current state's clip time,
// transitions, and animation events sent to the object's components by name
// (GameObject::SendMessage). The scene's AnimatorSystem advances it after the routines of
// each frame; while it is disabled or its object inactive it neither advances nor fires.
//
// A frame advances the current state, fires the events whose times it crossed (each once
// per crossing, in time order, across loop wraps), then takes the first transition whose
// conditions hold: from any state first, then from the current state, in file order.
// The new state starts at time 0 on the next frame. Triggers stay set until a transition
// that tests them is taken.
class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  // Starts the controller's default state with every parameter at its default.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown names and wrong types are logged once per name and otherwise ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Jumps to a state at once, without a blend.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Switches to a state blending from the current one over `seconds`.
  void CrossFade(std::string_view stateName, float seconds);
  // Back to the default state with default parameters.
  void Rebind();

  // Empty without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  // Clip time of the current state over its length, counting loops: 1.25 is a quarter
  // into the second loop. A non-looping state keeps counting past 1 while it holds its end.
  float normalizedTime() const;
  float stateTime() const { return static_cast<float>(time_); }

  // During a blend the previous state still plays underneath (for drawing); it fires no events.
  bool isInTransition() const { return fromState_ >= 0; }
  const std::string& previousStateName() const;
  float previousNormalizedTime() const;
  float blendWeight() const;  // weight of the current state, 1 outside a blend

  // One frame of `dt` seconds; the AnimatorSystem calls it for enabled animators.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimatorSystem;
  // Beside the component's own fields, what a frame's advance does not read.
  int systemSlot_ = -1;  // its place in the scene's animator list
  float blendDuration_ = 0.0f;
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void Warn(std::string_view what, std::string_view name) const;
  void Enter(int state, float normalizedTime, float blend);
  // False when a handler switched the animator off or changed its state.
  bool FireEvents(const AnimatorState& state, double from, double to);
  void TakeTransition(double prevNormalized, double curNormalized);
  bool Passes(const AnimatorTransition& t, double prevNormalized, double curNormalized) const;
  bool AnyWaitsOnTime() const;
  void SetValue(int index, int value) {
    values_[static_cast<size_t>(index)] = value;
    settled_ = false;
  }

  // What a frame's advance reads, together on the line after the component's own fields.
  int state_ = -1;
  int fromState_ = -1;

 public:
  float speed = 1.0f;  // multiplies every state's speed; negative counts as 0
  UpdateMode updateMode = UpdateMode::Normal;

 private:
  double time_ = 0.0;  // clip seconds in the current state, loops included
  std::shared_ptr<const AnimatorController> controller_;
  uint32_t stateSerial_ = 0;
  // Nothing out of the current state can pass until a parameter or the state changes: set
  // after a look found no transition and none of them waits on the clip's time.
  bool settled_ = false;
  // Whether a transition out of the current state has an exit time; -1 until first asked.
  int8_t waitsOnTime_ = -1;
  float blendElapsed_ = 0.0f;
  double fromTime_ = 0.0;
  std::vector<int> values_;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
