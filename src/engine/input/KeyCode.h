#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Keyboard keys. Letters use their lower-case character codes and digits their
// characters, so a backend can map printable keys directly.
enum class KeyCode : uint16_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift,
  RightControl,
  LeftControl,
  RightAlt,
  LeftAlt,
};

inline constexpr int kKeyCodeCount = 512;  // every KeyCode value is below this

// "A", "Alpha1", "Space", "Escape", "F1"...; "" for an unnamed code.
std::string_view KeyCodeName(KeyCode key);
// The inverse of KeyCodeName; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
