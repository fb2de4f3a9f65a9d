#pragma once
#include <vector>

#include "engine/services/AnalyticsSink.h"

namespace engine {

// Keeps every report in memory, for tests and for runs without a database.
class RecordingAnalyticsSink : public AnalyticsSink {
 public:
  void Record(const AnalyticsReport& report) override { reports.push_back(report); }
  std::vector<AnalyticsReport> reports;
};

}  // namespace engine
