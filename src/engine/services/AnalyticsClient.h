#pragma once
#include <string_view>

namespace engine {

class AnalyticsSink;

// The analytics client the battle reports to. With no sink installed the reports
// are dropped; nothing the game does depends on them.
class AnalyticsClient {
 public:
  static void LevelStarted(int level);
  static void LevelCompleted(int level);
  static void LevelFailed(int level);
  static void CustomEvent(std::string_view type, int value);

  // The caller keeps ownership; null drops reports again.
  static void SetSink(AnalyticsSink* sink);
};

}  // namespace engine
