/*
 * Runs a controller's state machine for one object, holding the parameter values, the current
 * state with its clock, and the outgoing state during a blend. Callers set parameters or force a
 * state with Play and CrossFade; Advance moves the clocks, fires the events passed, then takes at
 * most one transition. Every state change goes through Enter, which raises stateSerial_ so that
 * FireEvents can notice a handler's change. The scene's AnimatorSystem is told when the component
 * awakes, is switched on or off, or is destroyed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// The name getters return references, so the empty answer needs storage that outlives the call.
const std::string kEmpty;
// More crossings of one event in one frame than this means a clip far shorter than a frame;
// firing them all would only stall the frame.
constexpr int64_t kMaxCrossingsPerEvent = 64;

// One firing of an event, in seconds on the state's unwrapped clock. The name points into the
// controller's event and is not copied.
struct Crossing {
  double time;
  const std::string* name;
};
}  // namespace

void Animator::Awake() { scene().System<AnimatorSystem>().Register(*this); }

void Animator::OnEnable() { scene().System<AnimatorSystem>().SetRunning(*this, true); }

void Animator::OnDisable() {
  // Unlike in OnEnable, the system is only looked for here; if there is none, there is nothing to
  // tell.
  if (auto* system = scene().FindSystem<AnimatorSystem>()) system->SetRunning(*this, false);
}

void Animator::OnDestroy() {
  if (auto* system = scene().FindSystem<AnimatorSystem>()) system->Unregister(*this);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Warnings belong to a controller, so a new one may report the same names again.
  warned_.clear();
  Rebind();
}

// Resets parameters to their defaults and enters the default state without a blend. With no
// controller state_ stays -1, which makes Advance do nothing and the state getters return empty or
// zero.
void Animator::Rebind() {
  values_.clear();
  settled_ = false;
  state_ = -1;
  fromState_ = -1;
  time_ = 0.0;
  if (!controller_) return;
  // values_ runs parallel to the controller's parameter list, so one index serves both.
  for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
  Enter(controller_->defaultState(), 0.0f, 0.0f);
}

// Logs each pair of problem and name once per controller, so a bad call made every frame does not
// flood the log.
void Animator::Warn(std::string_view what, std::string_view name) const {
  std::string key = fmt::format("{}:{}", what, name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(fmt::format("animator on \"{}\" ({}): {} \"{}\"", gameObject().name(),
                           controller_ ? controller_->name() : std::string("no controller"), what, name));
}

// Resolves a name to an index in values_, or warns and returns -1 if the controller, the name or
// the type does not match. Setters then do nothing, and getters return false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  if (!controller_) {
    Warn("no controller for parameter", name);
    return -1;
  }
  int index = controller_->FindParameter(name);
  if (index < 0) {
    Warn("no parameter named", name);
    return -1;
  }
  if (controller_->parameters()[static_cast<size_t>(index)].type != type) {
    Warn("wrong type used for parameter", name);
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) SetValue(i, value ? 1 : 0);
}
bool Animator::GetBool(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) SetValue(i, value);
}
int Animator::GetInteger(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}
void Animator::SetTrigger(std::string_view name) {
  // A trigger is stored as 1 and stays set until a transition that tests it is taken or
  // ResetTrigger clears it.
  if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) SetValue(i, 1);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) SetValue(i, 0);
}
bool Animator::IsTriggerSet(std::string_view name) const {
  int i = Parameter(name, AnimatorParameterType::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) return Warn("no state named", stateName);
  // A zero blend cuts straight to the state and drops any blend in progress.
  Enter(state, std::max(0.0f, normalizedTime), 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
  int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) return Warn("no state named", stateName);
  Enter(state, 0.0f, std::max(0.0f, seconds));
}

void Animator::Enter(int state, float normalizedTime, float blend) {
  if (blend > 0.0f && state_ >= 0) {
    // Only one outgoing state is kept. Entering a third state during a blend makes the current one
    // the outgoing state and drops the older one.
    fromState_ = state_;
    fromTime_ = time_;
    blendElapsed_ = 0.0f;
    blendDuration_ = blend;
  } else {
    fromState_ = -1;
  }
  state_ = state;
  // Converts a fraction of the clip to seconds: 0.5 of a 2 second state starts at 1.0.
  time_ = static_cast<double>(normalizedTime) * controller_->states()[static_cast<size_t>(state)].length;
  // Raised even when the same state is entered again, so a restart also counts as a change.
  ++stateSerial_;
  settled_ = false;
  // -1 means not yet worked out for this state; TakeTransition fills it in when needed.
  waitsOnTime_ = -1;
}

const std::string& Animator::currentStateName() const {
  return state_ >= 0 ? controller_->states()[static_cast<size_t>(state_)].name : kEmpty;
}

// The clock is not wrapped, so the whole part counts finished loops: 3 seconds into a 2 second
// state gives 1.5.
float Animator::normalizedTime() const {
  return state_ >= 0 ? static_cast<float>(time_ / controller_->states()[static_cast<size_t>(state_)].length) : 0.0f;
}

const std::string& Animator::previousStateName() const {
  return fromState_ >= 0 ? controller_->states()[static_cast<size_t>(fromState_)].name : kEmpty;
}

float Animator::previousNormalizedTime() const {
  return fromState_ >= 0 ? static_cast<float>(fromTime_ / controller_->states()[static_cast<size_t>(fromState_)].length)
                         : 0.0f;
}

// The share of the current state: 0.1 seconds into a 0.4 second blend gives 0.25, and without a
// blend it is 1.
float Animator::blendWeight() const {
  return fromState_ >= 0 ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
}

void Animator::Advance(float dt) {
  if (state_ < 0 || dt <= 0.0f) return;
  // A negative speed is treated as a pause, so the clock is not run backwards by it.
  const float rate = std::max(0.0f, speed);
  const auto& states = controller_->states();
  if (fromState_ >= 0) {
    fromTime_ += static_cast<double>(dt) * rate * states[static_cast<size_t>(fromState_)].speed;
    // The blend runs on plain dt, so it finishes even while speed is zero.
    blendElapsed_ += dt;
    if (blendElapsed_ >= blendDuration_) fromState_ = -1;
  }
  const AnimatorState& state = states[static_cast<size_t>(state_)];
  const double prev = time_;
  const double cur = prev + static_cast<double>(dt) * rate * state.speed;
  // Stored before events fire, so a handler that calls Play or CrossFade does not have its new
  // time overwritten.
  time_ = cur;
  if (!FireEvents(state, prev, cur)) return;
  TakeTransition(prev / state.length, cur / state.length);
}

// Sends the events passed in [from, to) and returns false if a handler made it unsafe or pointless
// to go on with this state.
bool Animator::FireEvents(const AnimatorState& state, double from, double to) {
  if (state.events.empty() || to <= from) return true;
  // Event e is crossed at te + k * length for every k with from <= te + k * length < to.
  // Counting through ceil() at both ends makes consecutive frames share their boundary,
  // so each crossing lands in exactly one frame.
  std::vector<Crossing> crossings;
  const double length = state.length;
  for (const AnimationEventKey& e : state.events) {
    // With a length of 1, an event at 0.25 and a frame from 0.2 to 1.3, first is 0 and last is 2,
    // giving crossings at 0.25 and 1.25.
    int64_t first = static_cast<int64_t>(std::ceil((from - e.time) / length));
    int64_t last = static_cast<int64_t>(std::ceil((to - e.time) / length));  // exclusive
    first = std::max<int64_t>(first, 0);
    // A state that does not loop has only its first pass, k = 0.
    if (!state.loop) last = std::min<int64_t>(last, 1);
    last = std::min(last, first + kMaxCrossingsPerEvent);
    for (int64_t k = first; k < last; ++k) crossings.push_back({e.time + static_cast<double>(k) * length, &e.name});
  }
  // Crossings were gathered event by event; sorting puts them in playing order, and ties keep the
  // controller's order.
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const Crossing& a, const Crossing& b) { return a.time < b.time; });
  const uint32_t serial = stateSerial_;
  for (const Crossing& c : crossings) {
    if (!gameObject().SendMessage(*c.name)) Warn("no handler for animation event", *c.name);
    // A handler may switch the animator off, destroy its object or change its state.
    if (!isActiveAndEnabled() || gameObject().destroyed() || stateSerial_ != serial) return false;
  }
  return true;
}

// True when the exit time, if one applies, is reached and all conditions hold. An exit time of 0
// or less does not wait, and an empty condition list passes.
bool Animator::Passes(const AnimatorTransition& t, double prevN, double curN) const {
  if (t.hasExitTime && t.exitTime > 0.0f) {
    const AnimatorState& from = controller_->states()[static_cast<size_t>(state_)];
    bool reached = (from.loop && t.exitTime < 1.0f)
                       // Below 1 on a loop the exit comes round every loop, at that point.
                       ? std::floor(curN - t.exitTime) > std::floor(prevN - t.exitTime)
                       : curN >= t.exitTime;
    if (!reached) return false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    int v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::Equals: ok = v == c.value; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.value; break;
      case AnimatorConditionMode::Greater: ok = v > c.value; break;
      case AnimatorConditionMode::Less: ok = v < c.value; break;
      case AnimatorConditionMode::TriggerSet: ok = v != 0; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Uses the same exit time test as Passes; the two must agree, or a state could settle while a
// timed exit is still due.
bool Animator::AnyWaitsOnTime() const {
  const auto& all = controller_->transitions();
  auto waits = [&](int index) {
    const AnimatorTransition& t = all[static_cast<size_t>(index)];
    return t.hasExitTime && t.exitTime > 0.0f;
  };
  const auto& any = controller_->anyStateTransitions();
  const auto& from = controller_->transitionsFrom(state_);
  return std::any_of(any.begin(), any.end(), waits) || std::any_of(from.begin(), from.end(), waits);
}

void Animator::TakeTransition(double prevN, double curN) {
  // Thousands of soldiers stand in one state for seconds: their transitions are looked at
  // again only once something they test has changed.
  if (settled_) return;
  const auto& all = controller_->transitions();
  auto tryTake = [&](int index) {
    const AnimatorTransition& t = all[static_cast<size_t>(index)];
    // Without this, an any-state transition whose conditions stay true would restart its own
    // target every frame.
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf) return false;
    if (!Passes(t, prevN, curN)) return false;
    for (const AnimatorCondition& c : t.conditions)
      if (c.mode == AnimatorConditionMode::TriggerSet) values_[static_cast<size_t>(c.parameter)] = 0;
    Enter(t.to, 0.0f, t.blend);
    return true;
  };
  // Any-state transitions come before the state's own, and the first that passes ends the search.
  for (int index : controller_->anyStateTransitions())
    if (tryTake(index)) return;
  for (int index : controller_->transitionsFrom(state_))
    if (tryTake(index)) return;
  if (waitsOnTime_ < 0) waitsOnTime_ = AnyWaitsOnTime() ? 1 : 0;
  // If no exit depends on time, repeating the search with the same values would fail again, so it
  // can be skipped.
  settled_ = waitsOnTime_ == 0;
}

}  // namespace engine
