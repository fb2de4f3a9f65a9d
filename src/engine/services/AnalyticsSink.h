#pragma once
#include <string>

namespace engine {

enum class AnalyticsKind { LevelStarted, LevelCompleted, LevelFailed, Custom };

// One report as the game sends it. Level events carry the stage number in `level`;
// a custom event carries its type in `name` and its integer in `level`.
struct AnalyticsReport {
  AnalyticsKind kind = AnalyticsKind::Custom;
  int level = 0;
  std::string name;

  bool operator==(const AnalyticsReport&) const = default;
};

// "level_started", "level_completed", "level_failed" or "custom".
const char* AnalyticsKindName(AnalyticsKind kind);

// Where reports go. A sink never fails the caller: play relies on no result.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Record(const AnalyticsReport& report) = 0;
};

}  // namespace engine
