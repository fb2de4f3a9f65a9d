#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace testing_support {

// PlayerPrefs on a real SQLite file in a fresh directory; Restart() reopens it as a
// relaunched game would.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  void TearDown() override {
    engine::PlayerPrefs::SetStore(nullptr);
    store_.reset();
    db_.reset();
  }
  void Restart() {
    engine::PlayerPrefs::SetStore(nullptr);
    store_.reset();
    db_.reset();
    db_ = platform::SqliteDatabase::Open(dir_ / "prefs.sqlite3");
    store_ = std::make_unique<platform::SqlitePreferenceStore>(*db_);
    engine::PlayerPrefs::SetStore(store_.get());
  }
  // The keys in the store, in order.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : store_->Entries()) keys.push_back(entry.first);
    return keys;
  }

  TempDir dir_;
  std::unique_ptr<platform::SqliteDatabase> db_;
  std::unique_ptr<platform::SqlitePreferenceStore> store_;
};

}  // namespace testing_support
