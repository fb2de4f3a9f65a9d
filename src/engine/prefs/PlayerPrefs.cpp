/*
 * Typed access to preferences, forwarded to whichever store is current: the installed one, or a
 * built-in memory store while the pointer is null. The getters share one typed lookup, and the
 * setters wrap their value in the variant. The store is chosen afresh on each call, so swapping it
 * takes effect at once, but no values are carried across.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

namespace {
MemoryPreferenceStore& BuiltInStore() {
  static MemoryPreferenceStore store;
  return store;
}
PreferenceStore* g_store = nullptr;

template <typename T>
const T* FindAs(std::string_view key) {
  // Null covers both an absent key and another kind: an int 3 read through GetFloat gives the
  // default, with no conversion.
  const PrefValue* value = PlayerPrefs::Store().Find(key);
  return value ? std::get_if<T>(value) : nullptr;
}
}  // namespace

void PlayerPrefs::SetStore(PreferenceStore* store) { g_store = store; }

PreferenceStore& PlayerPrefs::Store() { return g_store ? *g_store : BuiltInStore(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const std::int32_t* v = FindAs<std::int32_t>(key);
  return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Store().Set(key, PrefValue(std::int32_t{value}));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = FindAs<float>(key);
  return v ? *v : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(key, PrefValue(value)); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = FindAs<std::string>(key);
  // Returns a copy, because the found pointer is good only until the store next changes.
  return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().Set(key, PrefValue(std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(std::string_view key) { Store().Delete(key); }

void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

void PlayerPrefs::Save() { Store().Flush(); }

}  // namespace engine
