#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  int defaultValue = 0;  // bools and triggers as 0 / 1
};

enum class AnimatorConditionMode { Equals, NotEqual, Greater, Less, TriggerSet };

struct AnimatorCondition {
  int parameter = 0;  // index into parameters()
  AnimatorConditionMode mode = AnimatorConditionMode::Equals;
  int value = 0;
};

// A named call at a time of the state's clip, in clip seconds.
struct AnimationEventKey {
  std::string name;
  float time = 0.0f;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // clip seconds, > 0
  float speed = 1.0f;
  bool loop = false;
  std::vector<AnimationEventKey> events;  // sorted by time
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;  // normalized time of the source state
  float blend = 0.0f;     // seconds
  bool canTransitionToSelf = false;  // for transitions from any state
};

// The state machine an Animator runs, as read from data/animators/*.json. Shared and
// immutable: every animator of a kind points at the same controller.
class AnimatorController {
 public:
  // Loaded once per path and shared. DataError names the file and field on bad input.
  static std::shared_ptr<const AnimatorController> Load(const std::string& path);
  // From text; `source` names it in error messages.
  static std::shared_ptr<const AnimatorController> Parse(const std::string& jsonText, const std::string& source);
  static void ClearCache();

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  // -1 when absent.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

  // Transitions from any state come first, then those of the state, each in file order.
  const std::vector<int>& anyStateTransitions() const { return anyTransitions_; }
  const std::vector<int>& transitionsFrom(int state) const { return byState_[static_cast<size_t>(state)]; }

 private:
  friend class AnimatorControllerReader;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<int> anyTransitions_;
  std::vector<std::vector<int>> byState_;
  int defaultState_ = 0;
};

}  // namespace engine
