/*
 * Gives the outside world one entry point for input: the small helpers build an event, and Push
 * shows it to the observer, if one is set, and then queues it in Input. Nothing changes in the
 * frame's state until Input::ProcessEvents runs.
 */
#include "engine/input/InputEvents.h"

#include "engine/input/Input.h"

namespace engine {

namespace {
std::function<void(const InputEvent&)>& Observer() {
  static std::function<void(const InputEvent&)> observer;
  return observer;
}
}  // namespace

void InputEvents::Push(const InputEvent& e) {
  // The observer sees events as they arrive, including repeats and untracked buttons that Input
  // later drops.
  if (Observer()) Observer()(e);
  Input::Enqueue(e);
}

// Replaces the previous observer; an empty function turns observing off.
void InputEvents::SetObserver(std::function<void(const InputEvent&)> observer) { Observer() = std::move(observer); }
void InputEvents::FocusLost() { Push({.kind = InputEvent::Kind::FocusLost}); }

void InputEvents::PointerMoved(Vector2 position) {
  Push({.kind = InputEvent::Kind::PointerMove, .position = position});
}
void InputEvents::PointerDown(Vector2 position, int button) {
  Push({.kind = InputEvent::Kind::PointerDown, .position = position, .button = button});
}
void InputEvents::PointerUp(Vector2 position, int button) {
  Push({.kind = InputEvent::Kind::PointerUp, .position = position, .button = button});
}
void InputEvents::KeyDown(KeyCode key) { Push({.kind = InputEvent::Kind::KeyDown, .key = key}); }
void InputEvents::KeyUp(KeyCode key) { Push({.kind = InputEvent::Kind::KeyUp, .key = key}); }
void InputEvents::SetTouchCount(int count) {
  Push({.kind = InputEvent::Kind::TouchCount, .touchCount = count});
}

size_t InputEvents::pending() { return Input::QueuedEventCount(); }

}  // namespace engine
