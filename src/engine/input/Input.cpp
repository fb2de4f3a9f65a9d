/*
 * Turns a queue of input events into a steady picture of one frame. Events wait in the queue until
 * ProcessEvents clears the one-frame state and applies them from the front, stopping at the first
 * that TryApply refuses. The getters only read the shared state, so their answers hold until the
 * next pass. Held buttons and keys, the pointer position and the touch count carry over between
 * frames.
 */
#include "engine/input/Input.h"

#include <array>
#include <bitset>
#include <deque>

namespace engine {

struct Input::State {
  Vector2 position{0.0f};
  Vector2 delta{0.0f};
  std::array<bool, kMouseButtons> held{}, down{}, up{};
  std::bitset<kKeyCodeCount> keyHeld, keyDown, keyUp;
  int touchCount = 0;
  bool cursorVisible = true;
  bool focusLost = false;
  std::deque<InputEvent> queue;
};

Input::State Input::s_;

namespace {
bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
// Code 0 is refused along with those out of range, so a valid key can index the bitsets directly.
bool ValidKey(KeyCode k) {
  int c = static_cast<int>(k);
  return c > 0 && c < kKeyCodeCount;
}
}  // namespace

Vector3 Input::mousePosition() { return Vector3(s_.position, 0.0f); }
Vector2 Input::mouseDelta() { return s_.delta; }
int Input::touchCount() { return s_.touchCount; }
bool Input::focusLost() { return s_.focusLost; }
bool Input::cursorVisible() { return s_.cursorVisible; }
void Input::setCursorVisible(bool visible) { s_.cursorVisible = visible; }

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && s_.down[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && s_.held[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && s_.up[button]; }

float Input::GetAxis(std::string_view axisName) {
  if (axisName == "Mouse X") return s_.delta.x * kMouseAxisScale;
  if (axisName == "Mouse Y") return s_.delta.y * kMouseAxisScale;
  return 0.0f;
}

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && s_.keyDown[static_cast<int>(key)]; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && s_.keyHeld[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && s_.keyUp[static_cast<int>(key)]; }

bool Input::anyKey() {
  for (bool h : s_.held)
    if (h) return true;
  return s_.keyHeld.any();
}

bool Input::anyKeyDown() {
  for (bool d : s_.down)
    if (d) return true;
  return s_.keyDown.any();
}

void Input::Enqueue(const InputEvent& e) { s_.queue.push_back(e); }
size_t Input::QueuedEventCount() { return s_.queue.size(); }

// False means "keep it for the next frame"; events that are ignored return true so that they leave
// the queue.
bool Input::TryApply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::PointerMove:
      // Moves add up within a frame: from (10, 10) to (13, 10) and then (15, 12) gives a delta of
      // (5, 2). It must be worked out before position is overwritten.
      s_.delta += e.position - s_.position;
      s_.position = e.position;
      return true;
    case Kind::PointerDown:
    case Kind::PointerUp: {
      if (!ValidButton(e.button)) return true;  // buttons we do not track are dropped
      bool press = e.kind == Kind::PointerDown;
      int b = e.button;
      if (s_.held[b] == press) {  // a repeat of the state we are in: only the position counts
        s_.position = e.position;
        return true;
      }
      // For a press and release queued together, the press sets down, so the release stops here.
      // The next pass clears down and lets it through. Nothing has been changed yet at this point,
      // so the event can be tried again whole.
      if (s_.down[b] || s_.up[b]) return false;  // this button already changed this frame
      s_.position = e.position;
      s_.held[b] = press;
      (press ? s_.down : s_.up)[b] = true;
      return true;
    }
    case Kind::KeyDown:
    case Kind::KeyUp: {
      if (!ValidKey(e.key)) return true;
      bool press = e.kind == Kind::KeyDown;
      int k = static_cast<int>(e.key);
      if (s_.keyHeld[k] == press) return true;  // key repeat
      if (s_.keyDown[k] || s_.keyUp[k]) return false;
      s_.keyHeld[k] = press;
      (press ? s_.keyDown : s_.keyUp)[k] = true;
      return true;
    }
    case Kind::TouchCount:
      s_.touchCount = e.touchCount > 0 ? e.touchCount : 0;
      return true;
    case Kind::FocusLost:
      s_.focusLost = true;
      return true;
  }
  return true;
}

void Input::ProcessEvents() {
  s_.delta = Vector2(0.0f);
  s_.down.fill(false);
  s_.up.fill(false);
  s_.keyDown.reset();
  s_.keyUp.reset();
  s_.focusLost = false;
  // Stop at the first event that must wait, so later events keep their order behind it.
  while (!s_.queue.empty() && TryApply(s_.queue.front())) s_.queue.pop_front();
}

// Replacing the whole state also makes the cursor visible again.
void Input::Reset() { s_ = State{}; }

}  // namespace engine
