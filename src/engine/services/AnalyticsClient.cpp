/*
 * Packs each game event into an AnalyticsReport and passes it at once to the installed sink, if
 * there is one.
 */
#include "engine/services/AnalyticsClient.h"

#include <string>

#include "engine/services/AnalyticsSink.h"

namespace engine {

namespace {
AnalyticsSink* g_sink = nullptr;

void Send(AnalyticsKind kind, int level, std::string_view name = {}) {
  // The name is copied into the report, so it does not depend on the caller's view staying valid.
  if (g_sink) g_sink->Record(AnalyticsReport{kind, level, std::string(name)});
}
}  // namespace

void AnalyticsClient::SetSink(AnalyticsSink* sink) { g_sink = sink; }
void AnalyticsClient::LevelStarted(int level) { Send(AnalyticsKind::LevelStarted, level); }
void AnalyticsClient::LevelCompleted(int level) { Send(AnalyticsKind::LevelCompleted, level); }
void AnalyticsClient::LevelFailed(int level) { Send(AnalyticsKind::LevelFailed, level); }
// The integer travels in the report's level field.
void AnalyticsClient::CustomEvent(std::string_view type, int value) {
  Send(AnalyticsKind::Custom, value, type);
}

}  // namespace engine
