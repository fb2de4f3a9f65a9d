/*
 * Passes each message to the installed sink or, without one, prints it to stderr if it reaches the
 * minimum level.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogLevel g_minimum = LogLevel::Info;
Log::Sink g_sink = nullptr;
void* g_context = nullptr;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  if (g_sink) {
    // The sink comes before the level filter, so it also receives messages below the minimum.
    g_sink(level, message, g_context);
    return;
  }
  if (level < g_minimum) return;
  // A string_view need not end in a zero byte, hence the explicit length.
  std::fprintf(stderr, "bulwark: %s: %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }

void Log::SetSink(Sink sink, void* context) {
  g_sink = sink;
  g_context = context;
}

}  // namespace engine
