/*
 * Keeps preferences in an ordered map, so listing them gives key order without a sort.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

const PrefValue* MemoryPreferenceStore::Find(std::string_view key) const {
  // The map's transparent comparison takes the view directly, so a lookup builds no string.
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, const PrefValue& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    // Only a new key needs an owned copy of its text.
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

bool MemoryPreferenceStore::Delete(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

std::vector<std::pair<std::string, PrefValue>> MemoryPreferenceStore::Entries() const {
  return {values_.begin(), values_.end()};
}

}  // namespace engine
