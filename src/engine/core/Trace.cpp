/*
 * Writes events as one JSON object per line to an optional file and passes them to an optional
 * listener. Open must succeed before Emit or WriteRaw writes to the file, but the listener gets
 * events without one.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {
void AppendQuoted(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out.push_back(c);
    }
  }
  out.push_back('"');
}
}  // namespace

bool Trace::Open(const std::string& path, std::string* error, bool append) {
  // The old file is closed first, so a failed open leaves no trace file in use.
  Close();
  FILE* f = std::fopen(path.c_str(), append ? "a" : "w");
  if (!f) {
    if (error) *error = fmt::format("cannot write the trace file '{}': {}", path, std::strerror(errno));
    return false;
  }
  file_ = f;
  return true;
}

void Trace::Close() {
  if (file_) std::fclose(static_cast<FILE*>(file_));
  file_ = nullptr;
}

void Trace::Emit(std::string_view event, std::initializer_list<Field> fields) {
  if (listener_) listener_->OnEvent(event, fields);
  if (!file_) return;
  // Without a clock the time is 0. An event "hit" at 1.5 with an integer n of 3 gives
  // {"t":1.5000,"ev":"hit","n":3}.
  std::string line = fmt::format("{{\"t\":{:.4f},\"ev\":", clock_ ? *clock_ : 0.0f);
  AppendQuoted(line, event);
  for (const Field& f : fields) {
    line.push_back(',');
    AppendQuoted(line, f.key);
    line.push_back(':');
    switch (f.kind) {
      case Field::Kind::String: AppendQuoted(line, f.text); break;
      case Field::Kind::Int: line += fmt::format("{}", f.number); break;
      case Field::Kind::Bool: line += f.number ? "true" : "false"; break;
      case Field::Kind::Real: line += fmt::format("{:.4f}", f.real); break;
    }
  }
  line += "}\n";
  std::fputs(line.c_str(), static_cast<FILE*>(file_));
  // Flushed per line, so a killed run still leaves a readable trace.
  std::fflush(static_cast<FILE*>(file_));
}

// The text goes out unescaped, so the caller must supply complete lines with their line ends.
void Trace::WriteRaw(std::string_view lines) {
  if (!file_ || lines.empty()) return;
  std::fwrite(lines.data(), 1, lines.size(), static_cast<FILE*>(file_));
  std::fflush(static_cast<FILE*>(file_));
}

}  // namespace engine
