#include "platform/sqlite/SqliteDatabase.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/storage/StorageError.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

enum class Health { Good, Unreadable };

// The file opened but may still not be a database: only the first real read tells.
// NOTADB and CORRUPT mean the bytes are bad; anything else (locks, permissions, a
// full disk) is a storage error that renaming would not cure.
Health Check(sqlite3* db, const fs::path& file) {
  auto fail = [&](const char* step) -> Health {
    int rc = sqlite3_errcode(db) & 0xff;
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) return Health::Unreadable;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      throw StorageError(
          fmt::format("the store {} is in use by another running copy of the game", file.string()));
    }
    throw StorageError(
        fmt::format("cannot open the store {} ({}): {}", file.string(), step, sqlite3_errmsg(db)));
  };

  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) != SQLITE_OK)
    return fail("journal");
  int rc = sqlite3_step(stmt);
  std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return fail("journal");
  if (mode != "wal") {
    throw StorageError(fmt::format("cannot open the store {}: the WAL journal is not available (got \"{}\")",
                                   file.string(), mode));
  }

  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) return fail("check");
  // A hand-edited row that breaks the table's rules (an unknown type) is the preference
  // store's to set aside, row by row; only damage to the file itself makes it unreadable.
  bool any = false, damaged = false;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    any = true;
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    const std::string line = text ? reinterpret_cast<const char*>(text) : "";
    const bool rowRule = line.starts_with("CHECK constraint failed in prefs") ||
                         line.starts_with("NOT NULL constraint failed: prefs.");
    if (line != "ok" && !rowRule) damaged = true;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE || !any) return fail("check");
  return damaged ? Health::Unreadable : Health::Good;
}

// Each write checks the type column against its list of three names, which SQLite does
// with a scratch table; by default every scratch table starts with a bulk page-cache
// allocation large enough for malloc to hand back to the system when it is freed, so
// every commit paid for fresh zeroed pages. Small per-page allocations avoid that. It
// only takes effect before SQLite's first use in the process.
void ConfigureOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  (void)configured;
}

sqlite3* Connect(const fs::path& file) {
  ConfigureOnce();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw StorageError(fmt::format("cannot open the store {}: {}", file.string(), message));
  }
  sqlite3_extended_result_codes(db, 1);
  // One process owns the store while it runs: a second copy of the game, or the
  // tester's tool, would work from a stale cache and overwrite what the first wrote.
  // Set before the first access, this also keeps the log's index in process memory
  // and takes the file locks off every commit. A copy that is just quitting may hold
  // the lock a moment longer.
  sqlite3_busy_timeout(db, 500);
  if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw StorageError(fmt::format("cannot open the store {}: {}", file.string(), message));
  }
  return db;
}

fs::path FreeUnreadableName(const fs::path& file) {
  std::string stamp =
      fmt::format("{:%Y%m%dT%H%M%SZ}",
                  fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
  fs::path base = file;
  base += ".unreadable-" + stamp;
  fs::path candidate = base;
  for (int n = 2; fs::exists(candidate); ++n) {
    candidate = base;
    candidate += fmt::format("-{}", n);
  }
  return candidate;
}

// Moves the bad file (and its write-ahead log, which belongs with it) out of the way.
fs::path SetAside(const fs::path& file) {
  fs::path target = FreeUnreadableName(file);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    throw StorageError(fmt::format("the store {} is unreadable and cannot be moved to {}: {}", file.string(),
                                   target.string(), ec.message()));
  }
  fs::path wal = file;
  wal += "-wal";
  if (fs::exists(wal)) {
    fs::path walTarget = target;
    walTarget += "-wal";
    fs::rename(wal, walTarget, ec);
  }
  // The shared-memory index holds nothing of its own; a stale one must not meet the fresh file.
  fs::path shm = file;
  shm += "-shm";
  fs::remove(shm, ec);
  return target;
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const fs::path& file) {
  sqlite3* db = Connect(file);
  std::optional<fs::path> setAside;
  Health health = Health::Good;
  try {
    health = Check(db, file);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  if (health == Health::Unreadable) {
    sqlite3_close(db);
    setAside = SetAside(file);
    engine::Log::Warning(
        fmt::format("the store {} could not be read as a database; it was kept as {} and a "
                    "fresh store was started",
                    file.string(), setAside->string()));
    db = Connect(file);
    try {
      health = Check(db, file);
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
    if (health != Health::Good) {
      sqlite3_close(db);
      throw StorageError(fmt::format("cannot start a fresh store at {}", file.string()));
    }
  }
  std::unique_ptr<SqliteDatabase> result(new SqliteDatabase(db, file));
  result->setAside_ = std::move(setAside);
  // In WAL mode NORMAL skips the fsync per commit but each commit is already written
  // to the log file when it returns, which is what survives a killed process.
  result->Execute("PRAGMA synchronous=NORMAL", "sync mode");
  return result;
}

// close_v2 so a statement that outlives the connection object cannot leak the handle.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

void SqliteDatabase::Execute(const char* sql, const char* what) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : ErrorMessage();
    sqlite3_free(error);
    throw StorageError(fmt::format("cannot set up the store {} ({}): {}", path_.string(), what, message));
  }
}

const char* SqliteDatabase::ErrorMessage() const { return sqlite3_errmsg(db_); }

}  // namespace platform
