/*
 * Maps each analytics kind to its fixed text name.
 */
#include "engine/services/AnalyticsSink.h"

namespace engine {

const char* AnalyticsKindName(AnalyticsKind kind) {
  switch (kind) {
    case AnalyticsKind::LevelStarted:
      return "level_started";
    case AnalyticsKind::LevelCompleted:
      return "level_completed";
    case AnalyticsKind::LevelFailed:
      return "level_failed";
    case AnalyticsKind::Custom:
      return "custom";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "";
}

}  // namespace engine
