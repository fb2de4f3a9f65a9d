#pragma once
// Reading data files with messages that point at the offending field. Include from .cpp
// files only: it pulls in nlohmann/json.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace engine {

// A value inside a parsed data file, with the file name and the path to it
// ("states[2].events[0].time") so every complaint says where the fault is.
class JsonField {
 public:
  JsonField(const nlohmann::json& value, const std::string& file, std::string path = {})
      : value_(&value), file_(&file), path_(std::move(path)) {}

  // Reads and parses a whole file; DataError when it is missing or not JSON.
  static nlohmann::json ReadFile(const std::string& path);
  // Parses text; `source` names it in the message when it is not JSON.
  static nlohmann::json ParseText(const std::string& text, const std::string& source);

  const nlohmann::json& json() const { return *value_; }
  const std::string& path() const { return path_; }
  const std::string& file() const { return *file_; }

  [[noreturn]] void Fail(std::string_view message) const;

  bool Has(std::string_view key) const;
  // A member that must exist; this must be an object.
  JsonField operator[](std::string_view key) const;
  // An element of an array.
  JsonField At(size_t index) const;
  size_t Size() const;  // of an array; fails on anything else

  // Rejects members not in the list, so a misspelt key does not pass silently.
  void AllowOnly(std::initializer_list<std::string_view> keys) const;

  float Number() const;
  int Integer() const;
  // Numbers with a sign rule, refused with the reason when they break it.
  float PositiveNumber() const;     // > 0
  float NonNegativeNumber() const;  // >= 0
  int IntegerAtLeast(int minimum) const;
  // Bounded ranges, both ends included: every count, size and period has a ceiling so
  // no value can grow a scene without limit.
  float NumberIn(float minimum, float maximum) const;
  int IntegerIn(int minimum, int maximum) const;
  bool Boolean() const;
  std::string String() const;
  // [x, y, z] and [x, y].
  Vector3 Vec3() const;
  Vector2 Vec2() const;
  // "#RRGGBB", "#RRGGBBAA", or 3 or 4 numbers in 0..1.
  Vector4 Colour() const;
  std::vector<int> IntegerList() const;
  std::vector<float> NumberList() const;
  void ExpectObject() const;
  void ExpectArray() const;

  float Number(std::string_view key, float fallback) const { return Has(key) ? (*this)[key].Number() : fallback; }
  int Integer(std::string_view key, int fallback) const { return Has(key) ? (*this)[key].Integer() : fallback; }
  bool Boolean(std::string_view key, bool fallback) const { return Has(key) ? (*this)[key].Boolean() : fallback; }
  std::string String(std::string_view key, std::string fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
  }
  Vector3 Vec3(std::string_view key, Vector3 fallback) const { return Has(key) ? (*this)[key].Vec3() : fallback; }

 private:
  const nlohmann::json* value_;
  const std::string* file_;
  std::string path_;
};

}  // namespace engine
