/*
 * Names the kinds of preference, and saves unusable text under a derived key without overwriting
 * anything already there.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fmt/format.h>

namespace engine {

std::string_view PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return "";
}

std::string KeepAside(PreferenceStore& store, std::string_view key, const std::string& text) {
  const std::string base = std::string(key) + ".unreadable";
  std::string target = base;
  // A value of another kind counts as different, so its key is passed over too.
  auto holdsThisText = [&](const PrefValue* v) {
    const std::string* stored = v ? std::get_if<std::string>(v) : nullptr;
    return stored && *stored == text;
  };
  const PrefValue* existing = store.Find(target);
  // With "a.unreadable" taken by another text, tries "a.unreadable-2", then "-3", until a key is
  // free or already holds this text.
  for (int n = 2; existing && !holdsThisText(existing); ++n) {
    target = fmt::format("{}-{}", base, n);
    existing = store.Find(target);
  }
  if (!existing) store.Set(target, PrefValue(text));
  return target;
}

}  // namespace engine
