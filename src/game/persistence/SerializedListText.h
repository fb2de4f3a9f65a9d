#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The store side of SerializedList, kept out of the template.
class SerializedListText {
 public:
  SerializedListText() = delete;

  // The text under the key; nothing when absent. A key holding a number instead of a
  // text is left alone, reported, and read as nothing.
  static std::optional<std::string> Read(std::string_view key);
  static void Write(std::string_view key, const std::string& text);
  // Copies an unreadable text to "<key>.unreadable" (or the next free
  // "<key>.unreadable-N" when that holds another text) and warns naming the key.
  static void KeepUnreadable(std::string_view key, const std::string& text, std::string_view reason);
  // Whether two JSON texts hold the same values, ignoring member order.
  static bool SameJson(const std::string& a, const std::string& b);
};

}  // namespace game
