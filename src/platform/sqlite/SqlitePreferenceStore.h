#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace platform {

class SqliteDatabase;
class SqliteStatement;

// PlayerPrefs on the table prefs(key, type, value) of the game's database. Every
// value is read once at start-up into a map that answers every read; every change is
// committed before the setter returns. The database must outlive the store.
class SqlitePreferenceStore : public engine::PreferenceStore {
 public:
  explicit SqlitePreferenceStore(SqliteDatabase& db);
  ~SqlitePreferenceStore() override;

  const engine::PrefValue* Find(std::string_view key) const override;
  void Set(std::string_view key, const engine::PrefValue& value) override;
  bool Delete(std::string_view key) override;
  void DeleteAll() override;
  void Flush() override;
  std::vector<std::pair<std::string, engine::PrefValue>> Entries() const override;

 private:
  void LoadAll();
  void KeepUnfitRow(std::int64_t rowid, const std::string& key, const std::string& type, const std::string& text);

  SqliteDatabase& db_;
  std::unique_ptr<SqliteStatement> upsert_;
  std::unique_ptr<SqliteStatement> delete_;
  std::map<std::string, engine::PrefValue, std::less<>> cache_;
};

}  // namespace platform
