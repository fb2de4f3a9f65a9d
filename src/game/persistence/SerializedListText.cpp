/*
 * Moves list texts between SerializedList and the preference store, and reports by warning what
 * cannot be used. Read goes to the store itself because it must see the type of the value, not
 * just a default.
 */
#include "game/persistence/SerializedListText.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

using engine::PlayerPrefs;

std::optional<std::string> SerializedListText::Read(std::string_view key) {
  const engine::PrefValue* value = PlayerPrefs::Store().Find(key);
  if (!value) return std::nullopt;
  if (const std::string* text = std::get_if<std::string>(value)) return *text;
  engine::Log::Warning(fmt::format("stored list \"{}\" holds an {} instead of a text; it loads as empty", key,
                                   engine::PrefTypeName(engine::TypeOf(*value))));
  return std::nullopt;
}

void SerializedListText::Write(std::string_view key, const std::string& text) {
  PlayerPrefs::SetString(key, text);
}

void SerializedListText::KeepUnreadable(std::string_view key, const std::string& text,
                                        std::string_view reason) {
  // KeepAside returns the key it really used, which the warning then names.
  const std::string target = engine::KeepAside(PlayerPrefs::Store(), key, text);
  engine::Log::Warning(
      fmt::format("stored list \"{}\" cannot be read ({}); it loads as empty and its text is kept "
                  "under \"{}\"",
                  key, reason, target));
}

bool SerializedListText::SameJson(const std::string& a, const std::string& b) {
  // Parsed without exceptions: a broken text gives a discarded value, so the answer is false.
  // Plain json sorts its members, which makes their order irrelevant.
  auto left = nlohmann::json::parse(a, nullptr, false);
  auto right = nlohmann::json::parse(b, nullptr, false);
  return !left.is_discarded() && left == right;
}

}  // namespace game
