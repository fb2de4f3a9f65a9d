#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"

namespace engine {

// A bad data file: the message names the file, the field and what was expected.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of a JSON data file that remembers where it came from, so that every
// complaint about it reads "data/battlefields/1.json: towers.player.health: expected a number".
class DataNode {
 public:
  static DataNode LoadFile(const std::string& path);
  static DataNode Parse(std::string_view text, std::string sourceName);

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

  bool IsObject() const;
  bool IsArray() const;
  bool Has(std::string_view key) const;
  DataNode operator[](std::string_view key) const;  // a required member
  DataNode operator[](size_t index) const;
  size_t size() const;  // members of an array
  std::vector<DataNode> Items() const;
  std::vector<std::string> Keys() const;  // members of an object, in file order

  float Float() const;
  int Int() const;
  bool Bool() const;
  std::string String() const;
  Vector3 Vec3() const;   // [x, y, z]
  Vector2 Vec2() const;   // [x, y]
  Vector4 Color() const;  // [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa"
  std::vector<int> IntList() const;
  std::vector<float> FloatList() const;

  // Optional members with a default.
  float Float(std::string_view key, float fallback) const;
  int Int(std::string_view key, int fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, std::string fallback) const;
  Vector3 Vec3(std::string_view key, Vector3 fallback) const;

  // Numbers within a range; the message gives the range.
  float FloatIn(float lo, float hi) const;
  int IntIn(int lo, int hi) const;

  [[noreturn]] void Fail(std::string_view expected) const;

 private:
  DataNode(std::shared_ptr<const nlohmann::ordered_json> root, const nlohmann::ordered_json* node, std::string file,
           std::string path);
  std::shared_ptr<const nlohmann::ordered_json> root_;
  const nlohmann::ordered_json* node_;
  std::string file_;
  std::string path_;
};

}  // namespace engine
