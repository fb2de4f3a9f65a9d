#pragma once
#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

// One raw pointer or key event, as a backend or an input script reports it.
struct InputEvent {
  // FocusLost: the window stopped being the one the player types into.
  enum class Kind { PointerMove, PointerDown, PointerUp, KeyDown, KeyUp, TouchCount, FocusLost };
  Kind kind = Kind::PointerMove;
  Vector2 position{0.0f};  // pointer events: pixels, origin at the bottom left
  int button = 0;          // pointer down/up: 0 primary, 1 secondary, 2 middle
  KeyCode key = KeyCode::None;
  int touchCount = 0;  // fingers on the screen, for TouchCount
};

// What a platform calls to report input. Events are queued and become this
// frame's Input state in the loop's input phase, right after Backend::PollInput,
// so events pushed between frames count for the next one.
class InputEvents {
 public:
  static void Push(const InputEvent& e);
  static void PointerMoved(Vector2 position);
  static void PointerDown(Vector2 position, int button = 0);
  static void PointerUp(Vector2 position, int button = 0);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void SetTouchCount(int count);
  static void FocusLost();
  // Sees every event as it is pushed (the replay recorder); an empty function stops it.
  static void SetObserver(std::function<void(const InputEvent&)> observer);
  // Events waiting for the next input phase.
  static size_t pending();
};

}  // namespace engine
