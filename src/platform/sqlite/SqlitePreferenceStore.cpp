#include "platform/sqlite/SqlitePreferenceStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteStatement.h"
#include "platform/storage/StorageError.h"

namespace platform {

using engine::PrefType;
using engine::PrefValue;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), "
    "value NOT NULL)";

// A row as the table holds it, or nothing when a hand-edited row does not hold what
// its type says (LoadAll sets such a row aside). Integers beyond 32 bits saturate rather than wrap.
std::optional<PrefValue> ReadRow(const SqliteStatement& row, std::string_view key, const std::string& file) {
  std::string_view type = row.ColumnText(1);
  int storage = row.ColumnType(2);
  if (type == "int" && storage == SQLITE_INTEGER) {
    std::int64_t v = row.ColumnInt(2);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (v < lo || v > hi) {
      engine::Log::Warning(fmt::format("the store {}: key \"{}\" holds {}, beyond a 32-bit int; read as {}",
                                       file, key, v, v < lo ? lo : hi));
      v = v < lo ? lo : hi;
    }
    return PrefValue(static_cast<std::int32_t>(v));
  }
  if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
    // Beyond float range the conversion itself would be undefined.
    const double v = row.ColumnDouble(2);
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return PrefValue(static_cast<float>(v));
  }
  if (type == "string" && storage == SQLITE_TEXT) return PrefValue(std::string(row.ColumnText(2)));
  return std::nullopt;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(SqliteDatabase& db) : db_(db) {
  db_.Execute(kSchema, "prefs table");
  upsert_ = std::make_unique<SqliteStatement>(
      db_,
      "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  delete_ = std::make_unique<SqliteStatement>(db_, "DELETE FROM prefs WHERE key = ?1");
  LoadAll();
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::LoadAll() {
  struct Unfit {
    std::int64_t rowid;
    std::string key, type, text;
  };
  std::vector<Unfit> unfit;
  {
    SqliteStatement select(db_, "SELECT key, type, value, rowid, CAST(value AS TEXT) FROM prefs");
    std::string file = db_.path().string();
    while (select.Step()) {
      std::string_view key = select.ColumnText(0);
      if (auto value = ReadRow(select, key, file))
        cache_.emplace(std::string(key), std::move(*value));
      else
        unfit.push_back({select.ColumnInt(3), std::string(key), std::string(select.ColumnText(1)),
                         std::string(select.ColumnText(4))});
    }
  }
  for (const Unfit& u : unfit) KeepUnfitRow(u.rowid, u.key, u.type, u.text);
}

// A hand-edited row whose value does not fit its type goes where an unreadable stored
// list goes: its text under "<key>.unreadable" (or the next free "-N"), the key itself
// removed so its getter answers the default. Every other row stays as it was.
void SqlitePreferenceStore::KeepUnfitRow(std::int64_t rowid, const std::string& key, const std::string& type,
                                         const std::string& text) {
  const std::string target = engine::KeepAside(*this, key, fmt::format("{} {}", type, text));
  SqliteStatement remove(db_, "DELETE FROM prefs WHERE rowid = ?1");
  remove.BindInt(1, rowid);
  remove.Run();
  engine::Log::Warning(fmt::format(
      "the store {}: key \"{}\" is marked \"{}\" but holds {}, which does not fit; it reads as its default and "
      "the row is kept under \"{}\"",
      db_.path().string(), key, type, text.empty() ? std::string("nothing") : "\"" + text + "\"", target));
}

const PrefValue* SqlitePreferenceStore::Find(std::string_view key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

void SqlitePreferenceStore::Set(std::string_view key, const PrefValue& value) {
  auto it = cache_.find(key);
  // Money is written every second; an unchanged value is already on disk.
  if (it != cache_.end() && it->second == value) return;

  upsert_->BindText(1, key);
  upsert_->BindText(2, engine::PrefTypeName(engine::TypeOf(value)));
  switch (engine::TypeOf(value)) {
    case PrefType::Int:
      upsert_->BindInt(3, std::get<std::int32_t>(value));
      break;
    case PrefType::Float: {
      float f = std::get<float>(value);
      if (std::isnan(f)) {
        upsert_->Reset();
        throw StorageError(fmt::format("cannot store NaN under key \"{}\"", key));
      }
      upsert_->BindDouble(3, f);
      break;
    }
    case PrefType::String:
      upsert_->BindText(3, std::get<std::string>(value));
      break;
  }
  upsert_->Run();  // throws, leaving the cache as the disk has it

  if (it == cache_.end()) {
    cache_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

bool SqlitePreferenceStore::Delete(std::string_view key) {
  auto it = cache_.find(key);
  delete_->BindText(1, key);
  delete_->Run();
  if (it == cache_.end()) return false;
  cache_.erase(it);
  return true;
}

void SqlitePreferenceStore::DeleteAll() {
  db_.Execute("DELETE FROM prefs", "reset");
  cache_.clear();
}

void SqlitePreferenceStore::Flush() {
  // Copies the log into the main file, syncing both; commits were already safe.
  db_.Execute("PRAGMA wal_checkpoint(PASSIVE)", "checkpoint");
}

std::vector<std::pair<std::string, PrefValue>> SqlitePreferenceStore::Entries() const {
  return {cache_.begin(), cache_.end()};
}

}  // namespace platform
