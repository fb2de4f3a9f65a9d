#pragma once
#include <filesystem>
#include <memory>
#include <optional>

struct sqlite3;

namespace platform {

// One connection to the game's database file, in WAL mode with NORMAL sync: a commit
// is in the operating system's hands when it returns, so killing the process at any
// moment loses nothing that was committed. Main thread only.
class SqliteDatabase {
 public:
  // Opens or creates the file. A file SQLite cannot read as a database is not lost:
  // it is renamed to "<name>.unreadable-<UTC timestamp>", a fresh database starts and
  // a warning names both files. Throws StorageError when the file cannot be used.
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& path() const { return path_; }
  // Where an unreadable file was moved when this connection was opened.
  const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

  // Runs statements without parameters; throws StorageError naming `what`.
  void Execute(const char* sql, const char* what);
  // The connection's last error text.
  const char* ErrorMessage() const;

 private:
  SqliteDatabase(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

  sqlite3* db_;
  std::filesystem::path path_;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace platform
