#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Collects what the engine logs while it lives, instead of printing it.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture() { engine::Log::SetSink(&LogCapture::Receive, this); }
  ~LogCapture() { engine::Log::SetSink(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The warnings and errors, one text each.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const Line& l : lines)
      if (l.level >= engine::LogLevel::Warning) out.push_back(l.text);
    return out;
  }
  bool Mentions(std::string_view text) const {
    for (const Line& l : lines)
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<Line> lines;

 private:
  static void Receive(engine::LogLevel level, std::string_view text, void* self) {
    static_cast<LogCapture*>(self)->lines.push_back({level, std::string(text)});
  }
};

}  // namespace testing_support
