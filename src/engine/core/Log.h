#pragma once
#include <string_view>

namespace engine {

// The engine's log: one line per message on stderr, with a level prefix.
// Tests may capture it to check what was reported.
enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
  static void Info(std::string_view m) { Write(LogLevel::Info, m); }
  static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
  static void Error(std::string_view m) { Write(LogLevel::Error, m); }

  static void SetMinimumLevel(LogLevel level);
  // A sink that receives every message instead of stderr; null restores stderr.
  using Sink = void (*)(LogLevel, std::string_view, void* context);
  static void SetSink(Sink sink, void* context);
};

}  // namespace engine
