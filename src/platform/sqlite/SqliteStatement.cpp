/*
 * Wraps one compiled SQL statement through its cycle: bind values, Step through the rows, read
 * columns of the current row, then Reset. Run does the stepping and the reset for statements whose
 * rows don't matter. Errors while preparing or stepping become StorageError.
 */
#include "platform/sqlite/SqliteStatement.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/storage/StorageError.h"

namespace platform {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
    throw StorageError(fmt::format("cannot use the store {}: {}", db.path().string(), db.ErrorMessage()));
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the caller's bytes must
  // stay unchanged until the statement is reset.
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
void SqliteStatement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
void SqliteStatement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The message is built before Reset, since further SQLite calls can replace the connection's
  // last error.
  std::string message = fmt::format("the store {} failed: {}", db_.path().string(), db_.ErrorMessage());
  Reset();
  throw StorageError(message);
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps old bindings; clearing them turns parameters to NULL and drops pointers to
  // callers' text.
  sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::Run() {
  while (Step()) {
  }
  Reset();
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
std::string_view SqliteStatement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  // SQL NULL reads as empty text; ColumnType tells the two apart.
  if (!text) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

}  // namespace platform
