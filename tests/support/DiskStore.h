#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace testing_support {

// PlayerPrefs on a real SQLite file in a fresh directory. Reopen() closes and opens it again
// as a relaunched game would; the store is taken off PlayerPrefs when this goes away.
class DiskStore {
 public:
  DiskStore() { Reopen(); }
  ~DiskStore() { Close(); }
  DiskStore(const DiskStore&) = delete;
  DiskStore& operator=(const DiskStore&) = delete;

  void Reopen() {
    Close();
    db = platform::SqliteDatabase::Open(dir / "prefs.sqlite3");
    store = std::make_unique<platform::SqlitePreferenceStore>(*db);
    engine::PlayerPrefs::SetStore(store.get());
  }
  void Close() {
    engine::PlayerPrefs::SetStore(nullptr);
    store.reset();
    db.reset();
  }
  // The keys in the store, in order.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : store->Entries()) keys.push_back(entry.first);
    return keys;
  }

  TempDir dir;
  std::unique_ptr<platform::SqliteDatabase> db;
  std::unique_ptr<platform::SqlitePreferenceStore> store;  // declared after db: goes first
};

}  // namespace testing_support
