/*
 * Turns key codes into names and names back into codes. Letters, digits and function keys are runs
 * of consecutive codes, so an offset from the first of the run picks the name, or gives the code
 * back. The remaining keys go through one table that both directions scan.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {

namespace {

struct NamedKey {
  KeyCode key;
  std::string_view name;
};

constexpr std::array kFixedNames{
    NamedKey{KeyCode::Backspace, "Backspace"},
    NamedKey{KeyCode::Tab, "Tab"},
    NamedKey{KeyCode::Return, "Return"},
    NamedKey{KeyCode::Escape, "Escape"},
    NamedKey{KeyCode::Space, "Space"},
    NamedKey{KeyCode::Delete, "Delete"},
    NamedKey{KeyCode::UpArrow, "UpArrow"},
    NamedKey{KeyCode::DownArrow, "DownArrow"},
    NamedKey{KeyCode::RightArrow, "RightArrow"},
    NamedKey{KeyCode::LeftArrow, "LeftArrow"},
    NamedKey{KeyCode::RightShift, "RightShift"},
    NamedKey{KeyCode::LeftShift, "LeftShift"},
    NamedKey{KeyCode::RightControl, "RightControl"},
    NamedKey{KeyCode::LeftControl, "LeftControl"},
    NamedKey{KeyCode::RightAlt, "RightAlt"},
    NamedKey{KeyCode::LeftAlt, "LeftAlt"},
};

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::array<std::string_view, 10> kDigits{"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                   "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
constexpr std::array<std::string_view, 12> kFunctionKeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};

int Code(KeyCode k) { return static_cast<int>(k); }

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  int c = Code(key);
  // The view points into kLetters, which is static, so it stays valid after the call. Code 99 is 2
  // past A and gives "C".
  if (c >= Code(KeyCode::A) && c <= Code(KeyCode::Z)) return kLetters.substr(c - Code(KeyCode::A), 1);
  if (c >= Code(KeyCode::Alpha0) && c <= Code(KeyCode::Alpha9)) return kDigits[c - Code(KeyCode::Alpha0)];
  if (c >= Code(KeyCode::F1) && c <= Code(KeyCode::F12)) return kFunctionKeys[c - Code(KeyCode::F1)];
  for (const NamedKey& n : kFixedNames)
    if (n.key == key) return n.name;
  // None and the gaps between the runs end here.
  return {};
}

KeyCode KeyCodeFromName(std::string_view name) {
  // One character is a shorter spelling for a letter in either case or a digit: "q" and "Q" give
  // Q, and "7" gives Alpha7, though KeyCodeName writes that key as "Alpha7".
  if (name.size() == 1) {
    char ch = name[0];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') return static_cast<KeyCode>(Code(KeyCode::A) + (ch - 'A'));
    if (ch >= '0' && ch <= '9') return static_cast<KeyCode>(Code(KeyCode::Alpha0) + (ch - '0'));
    return KeyCode::None;
  }
  // Longer names must match exactly, case included: "f1" gives None.
  for (size_t i = 0; i < kDigits.size(); ++i)
    if (kDigits[i] == name) return static_cast<KeyCode>(Code(KeyCode::Alpha0) + static_cast<int>(i));
  for (size_t i = 0; i < kFunctionKeys.size(); ++i)
    if (kFunctionKeys[i] == name) return static_cast<KeyCode>(Code(KeyCode::F1) + static_cast<int>(i));
  for (const NamedKey& n : kFixedNames)
    if (n.name == name) return n.key;
  return KeyCode::None;
}

}  // namespace engine
