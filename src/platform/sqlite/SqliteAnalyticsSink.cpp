/*
 * Stores each report as one row through a single INSERT, prepared once in the constructor and
 * bound afresh by every Record. The table has to exist before that statement is prepared, because
 * SQLite resolves table names while compiling the SQL.
 */
#include "platform/sqlite/SqliteAnalyticsSink.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteStatement.h"
#include "platform/storage/StorageError.h"

namespace platform {

SqliteAnalyticsSink::SqliteAnalyticsSink(SqliteDatabase& db) {
  db.Execute(
      "CREATE TABLE IF NOT EXISTS analytics("
      "id INTEGER PRIMARY KEY, at TEXT, kind TEXT, level INTEGER, name TEXT)",
      "analytics table");
  insert_ = std::make_unique<SqliteStatement>(db,
                                              "INSERT INTO analytics(at, kind, level, name) "
                                              "VALUES (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?1, ?2, ?3)");
}

// Defined here, where SqliteStatement is a complete type, as unique_ptr needs to delete it.
SqliteAnalyticsSink::~SqliteAnalyticsSink() = default;

void SqliteAnalyticsSink::Record(const engine::AnalyticsReport& report) {
  insert_->BindText(1, engine::AnalyticsKindName(report.kind));
  insert_->BindInt(2, report.level);
  if (report.kind == engine::AnalyticsKind::Custom) {
    insert_->BindText(3, report.name);
  } else {
    // Kinds other than Custom leave the name column NULL, even if the report carries a name.
    insert_->BindNull(3);
  }
  try {
    insert_->Run();
  } catch (const StorageError& e) {
    engine::Log::Warning(
        fmt::format("analytics report {} dropped: {}", engine::AnalyticsKindName(report.kind), e.what()));
  }
}

}  // namespace platform
