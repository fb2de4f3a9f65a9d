/*
 * Keeps a list of timed input events and hands the due ones to InputEvents. The building calls all
 * end in Add, which appends without sorting, so list order, not time, settles the order of events
 * that fall due in the same Poll. Poll marks what it has pushed; Rewind takes the marks off so the
 * script can run again.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
// Game and real time are sums of frame times: allow for their rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// The tests use >=, so an event whose moment fell between two polls is still due at the next one.
bool InputTime::Reached() const {
  switch (clock) {
    case Clock::Frame:
      return static_cast<double>(Time::frameCount()) >= value;
    case Clock::GameTime:
      return Time::time() + kTimeSlack >= value;
    case Clock::RealTime:
      return Time::realtimeSinceStartup() + kTimeSlack >= value;
  }
  return false;
}

InputScript& InputScript::Add(InputTime when, const InputEvent& e) {
  events_.push_back({when, e});
  return *this;
}

InputScript& InputScript::Move(InputTime when, Vector2 position) {
  return Add(when, {.kind = InputEvent::Kind::PointerMove, .position = position});
}

InputScript& InputScript::Press(InputTime when, Vector2 position, int button) {
  return Add(when, {.kind = InputEvent::Kind::PointerDown, .position = position, .button = button});
}

InputScript& InputScript::Release(InputTime when, Vector2 position, int button) {
  return Add(when, {.kind = InputEvent::Kind::PointerUp, .position = position, .button = button});
}

InputScript& InputScript::Tap(InputTime when, Vector2 position, double holdFor) {
  Move(when, position);
  Press(when, position);
  return Release(when.After(holdFor), position);
}

InputScript& InputScript::MoveAlong(InputTime start, Vector2 from, Vector2 to, int steps, double interval) {
  if (steps < 1) steps = 1;
  // Starts at 1, so `from` itself is not sent: x from 0 to 100 in 4 steps gives 25, 50, 75 and
  // 100.
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Move(start.After(interval * i), from + (to - from) * t);
  }
  return *this;
}

InputScript& InputScript::Drag(InputTime start, Vector2 from, Vector2 to, int steps, double interval) {
  if (steps < 1) steps = 1;
  Move(start, from);
  Press(start, from);
  MoveAlong(start, from, to, steps, interval);
  // With 4 steps at interval 1 the last move is due at start + 4 and the release at start + 5.
  return Release(start.After(interval * (steps + 1)), to);
}

InputScript& InputScript::KeyDown(InputTime when, KeyCode key) {
  return Add(when, {.kind = InputEvent::Kind::KeyDown, .key = key});
}

InputScript& InputScript::KeyUp(InputTime when, KeyCode key) {
  return Add(when, {.kind = InputEvent::Kind::KeyUp, .key = key});
}

InputScript& InputScript::KeyPress(InputTime when, KeyCode key, double holdFor) {
  KeyDown(when, key);
  return KeyUp(when.After(holdFor), key);
}

void InputScript::Poll() {
  for (size_t i = next_; i < events_.size(); ++i) {
    Timed& t = events_[i];
    // An event not yet due is passed over, not waited for, as a later one in the list may have an
    // earlier time.
    if (t.played || !t.when.Reached()) continue;
    t.played = true;
    InputEvents::Push(t.event);
  }
  while (next_ < events_.size() && events_[next_].played) ++next_;
}

void InputScript::Rewind() {
  for (Timed& t : events_) t.played = false;
  next_ = 0;
}

void InputScript::Clear() {
  events_.clear();
  next_ = 0;
}

}  // namespace engine
