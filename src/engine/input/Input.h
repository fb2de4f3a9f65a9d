#pragma once
#include <string_view>

#include "engine/input/InputEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

// This frame's pointer and keys. Pressed and released states last exactly one frame.
// A press and its release never land in the same frame: when both arrive within one
// frame, the release (and everything after it) waits for the next, so every press is
// seen as held at least once.
class Input {
 public:
  static constexpr int kMouseButtons = 3;
  // "Mouse X"/"Mouse Y" report the pointer's movement this frame in pixels times this.
  static constexpr float kMouseAxisScale = 0.1f;

  // Pixels, origin at the bottom left; z is always 0.
  static Vector3 mousePosition();
  // Pointer movement this frame in pixels (moves only; a press elsewhere does not jump).
  static Vector2 mouseDelta();

  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame

  // "Mouse X" and "Mouse Y"; any other axis reads 0.
  static float GetAxis(std::string_view axisName);
  static float GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();      // any key or pointer button held
  static bool anyKeyDown();  // any key or pointer button pressed this frame

  static int touchCount();
  // The window lost the focus this frame.
  static bool focusLost();

  // The game asks; the window backend shows or hides the system cursor accordingly.
  static bool cursorVisible();
  static void setCursorVisible(bool visible);

  // The loop's input phase: turns the queued events into this frame's state.
  static void ProcessEvents();
  // Back to no input at all, nothing queued (tests, and the start of each headless run).
  static void Reset();

 private:
  friend class InputEvents;
  static void Enqueue(const InputEvent& e);
  static size_t QueuedEventCount();
  // Applies e unless it would change a button or key that already changed this frame.
  static bool TryApply(const InputEvent& e);

  struct State;
  static State s_;
};

}  // namespace engine
