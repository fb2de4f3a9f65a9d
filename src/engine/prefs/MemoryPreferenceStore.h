#pragma once
#include <map>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

// A store that lives and dies with the process: the default of PlayerPrefs and the
// store of unit tests.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  const PrefValue* Find(std::string_view key) const override;
  void Set(std::string_view key, const PrefValue& value) override;
  bool Delete(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  std::vector<std::pair<std::string, PrefValue>> Entries() const override;

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace engine
