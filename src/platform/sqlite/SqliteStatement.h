#pragma once
#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace platform {

class SqliteDatabase;

// A prepared statement kept for reuse. Values are always bound, never spliced into
// the SQL text.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters count from 1. Bound text must outlive the next Step.
  void BindText(int index, std::string_view text);
  void BindInt(int index, std::int64_t value);
  void BindDouble(int index, double value);
  void BindNull(int index);

  // True while a row is available, false when done. Throws StorageError on failure,
  // after resetting the statement so it can be used again.
  bool Step();
  // Ready for the next use, bindings cleared.
  void Reset();
  // Steps to completion and resets.
  void Run();

  int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  std::int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string_view ColumnText(int column) const;

 private:
  SqliteDatabase& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace platform
