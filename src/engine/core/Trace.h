#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The battle trace: one JSON object per line, written as things happen, each with
// the battle clock `t` and the event name `ev`. Off unless a file is opened, and then
// an emit is one formatted line; when off, Enabled() is a single load.
class Trace {
 public:
  struct Field {
    Field(std::string_view k, std::string_view v) : key(k), text(v), kind(Kind::String) {}
    Field(std::string_view k, const char* v) : key(k), text(v), kind(Kind::String) {}
    Field(std::string_view k, int v) : key(k), number(v), kind(Kind::Int) {}
    Field(std::string_view k, bool v) : key(k), number(v ? 1 : 0), kind(Kind::Bool) {}
    Field(std::string_view k, double v) : key(k), real(v), kind(Kind::Real) {}
    Field(std::string_view k, float v) : Field(k, static_cast<double>(v)) {}
    enum class Kind { String, Int, Bool, Real };
    std::string_view key;
    std::string_view text;
    long long number = 0;
    double real = 0.0;
    Kind kind;
  };

  // Sees every event as it is emitted, with or without a file (the balance sweep counts
  // them in memory).
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnEvent(std::string_view event, std::initializer_list<Field> fields) = 0;
  };

  static bool Enabled() { return file_ != nullptr || listener_ != nullptr; }
  // Null stops it. The caller keeps the listener alive while it is set.
  static void SetListener(Listener* listener) { listener_ = listener; }
  // Opens the file, truncated unless `append`; returns false with `error` set when it cannot.
  static bool Open(const std::string& path, std::string* error, bool append = false);
  static void Close();
  // The battle clock read for `t`; null reads 0.
  static void SetClock(const float* clock) { clock_ = clock; }
  // Forgets the clock if it is this one (its owner is going away).
  static void ReleaseClock(const float* clock) {
    if (clock_ == clock) clock_ = nullptr;
  }
  static void Emit(std::string_view event, std::initializer_list<Field> fields = {});
  // Copies lines traced elsewhere (a battle played in another process) into the file.
  static void WriteRaw(std::string_view lines);

 private:
  static inline void* file_ = nullptr;
  static inline Listener* listener_ = nullptr;
  static inline const float* clock_ = nullptr;
};

}  // namespace engine
