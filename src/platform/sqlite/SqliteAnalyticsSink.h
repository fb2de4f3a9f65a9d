#pragma once
#include <memory>

#include "engine/services/AnalyticsSink.h"

namespace platform {

class SqliteDatabase;
class SqliteStatement;

// Appends each report, stamped with the UTC time, to the table
// analytics(id, at, kind, level, name) of the game's database. A failed write is
// logged and dropped: play never waits on analytics. The database must outlive it.
class SqliteAnalyticsSink : public engine::AnalyticsSink {
 public:
  explicit SqliteAnalyticsSink(SqliteDatabase& db);
  ~SqliteAnalyticsSink() override;
  void Record(const engine::AnalyticsReport& report) override;

 private:
  std::unique_ptr<SqliteStatement> insert_;
};

}  // namespace platform
