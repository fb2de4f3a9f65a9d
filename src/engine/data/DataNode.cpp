/*
 * Wraps one value of a parsed JSON tree together with its file name and its path from the top, so
 * that a failed check can say where the bad value is. Loading reads the whole file and parses it
 * into a shared tree; each step to a member or item makes a new node that points into that tree,
 * shares its ownership and extends the path. The typed getters check the stored type before they
 * convert, and report a mismatch through Fail, which throws DataError.
 */
#include "engine/data/DataNode.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

DataNode::DataNode(std::shared_ptr<const Json> root, const Json* node, std::string file, std::string path)
    : root_(std::move(root)), node_(node), file_(std::move(file)), path_(std::move(path)) {}

DataNode DataNode::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(fmt::format("{}: cannot open the data file", path));
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path);
}

DataNode DataNode::Parse(std::string_view text, std::string sourceName) {
  auto root = std::make_shared<Json>();
  try {
    *root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    throw DataError(fmt::format("{}: not valid JSON ({})", sourceName, e.what()));
  }
  // The raw pointer is taken before root is moved from. Moving the shared pointer leaves the tree
  // where it is, so node stays valid.
  const Json* node = root.get();
  return DataNode(std::move(root), node, std::move(sourceName), "");
}

void DataNode::Fail(std::string_view expected) const {
  throw DataError(fmt::format("{}: {}: expected {}", file_, path_.empty() ? "(top level)" : path_, expected));
}

bool DataNode::IsObject() const { return node_->is_object(); }
bool DataNode::IsArray() const { return node_->is_array(); }
// Answers false rather than failing on a value that is not an object, so the getters with a
// fallback return the fallback there.
bool DataNode::Has(std::string_view key) const { return node_->is_object() && node_->contains(key); }

DataNode DataNode::operator[](std::string_view key) const {
  // Built before the look-up so that a missing member is named in full: health under towers.player
  // is reported as towers.player.health.
  std::string sub = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  if (!node_->is_object()) Fail("an object");
  auto it = node_->find(key);
  if (it == node_->end()) throw DataError(fmt::format("{}: {}: missing", file_, sub));
  return DataNode(root_, &*it, file_, std::move(sub));
}

DataNode DataNode::operator[](size_t index) const {
  if (!node_->is_array()) Fail("an array");
  std::string sub = fmt::format("{}[{}]", path_, index);
  if (index >= node_->size())
    throw DataError(fmt::format("{}: {}: missing (the array has {} items)", file_, sub, node_->size()));
  return DataNode(root_, &(*node_)[index], file_, std::move(sub));
}

size_t DataNode::size() const {
  if (!node_->is_array()) Fail("an array");
  return node_->size();
}

std::vector<DataNode> DataNode::Items() const {
  std::vector<DataNode> out;
  // size() throws on a value that is not an array, so a wrong type is reported before an item is
  // read. The nodes share ownership of the tree and may outlive this one.
  for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

std::vector<std::string> DataNode::Keys() const {
  if (!node_->is_object()) Fail("an object");
  std::vector<std::string> out;
  for (auto it = node_->begin(); it != node_->end(); ++it) out.push_back(it.key());
  return out;
}

float DataNode::Float() const {
  if (!node_->is_number()) Fail("a number");
  return node_->get<float>();
}

int DataNode::Int() const {
  // A number written as 3.0 is held as floating point and refused here, though Float() takes both
  // forms. Reading into a long long first lets 3000000000 be refused instead of cut down to 32
  // bits.
  if (!node_->is_number_integer()) Fail("a whole number");
  auto v = node_->get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) Fail("a whole number that fits in 32 bits");
  return static_cast<int>(v);
}

bool DataNode::Bool() const {
  if (!node_->is_boolean()) Fail("true or false");
  return node_->get<bool>();
}

std::string DataNode::String() const {
  if (!node_->is_string()) Fail("a string");
  return node_->get<std::string>();
}

Vector3 DataNode::Vec3() const {
  if (!node_->is_array() || node_->size() != 3) Fail("an array of 3 numbers [x, y, z]");
  return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float()};
}

Vector2 DataNode::Vec2() const {
  if (!node_->is_array() || node_->size() != 2) Fail("an array of 2 numbers [x, y]");
  return {(*this)[0].Float(), (*this)[1].Float()};
}

Vector4 DataNode::Color() const {
  if (node_->is_string()) {
    std::string s = node_->get<std::string>();
    // Turns the two digits at `at` into 0 to 1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.502. A character that is no hex digit becomes 99, which the test for more than 15 catches.
    auto hex = [&](size_t at) {
      unsigned v = 0;
      for (size_t i = at; i < at + 2; ++i) {
        char c = s[i];
        unsigned d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
        if (d > 15) Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = v * 16 + d;
      }
      return v / 255.0f;
    };
    // The length must be settled before hex runs, as it indexes s without a check of its own, up
    // to position 8 for the alpha digits.
    if (s.size() != 7 && s.size() != 9) Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
    if (s[0] != '#') Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
  }
  if (!node_->is_array() || (node_->size() != 3 && node_->size() != 4)) Fail("a colour [r, g, b] or [r, g, b, a]");
  // The array form takes parts from 0 to 1, not 0 to 255, and alpha stays 1 when there is no
  // fourth item.
  Vector4 c{(*this)[0].FloatIn(0, 1), (*this)[1].FloatIn(0, 1), (*this)[2].FloatIn(0, 1), 1.0f};
  if (node_->size() == 4) c.w = (*this)[3].FloatIn(0, 1);
  return c;
}

std::vector<int> DataNode::IntList() const {
  std::vector<int> out;
  for (const DataNode& n : Items()) out.push_back(n.Int());
  return out;
}

std::vector<float> DataNode::FloatList() const {
  std::vector<float> out;
  for (const DataNode& n : Items()) out.push_back(n.Float());
  return out;
}

// The fallback covers only an absent key. A key that is present with the wrong type, null
// included, still throws.
float DataNode::Float(std::string_view key, float fallback) const { return Has(key) ? (*this)[key].Float() : fallback; }
int DataNode::Int(std::string_view key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
bool DataNode::Bool(std::string_view key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
std::string DataNode::String(std::string_view key, std::string fallback) const {
  return Has(key) ? (*this)[key].String() : fallback;
}
Vector3 DataNode::Vec3(std::string_view key, Vector3 fallback) const { return Has(key) ? (*this)[key].Vec3() : fallback; }

// Both ends are allowed, and the message carries the refused value as well as the range.
float DataNode::FloatIn(float lo, float hi) const {
  float v = Float();
  if (v < lo || v > hi) Fail(fmt::format("a number from {} to {}, not {}", lo, hi, v));
  return v;
}

int DataNode::IntIn(int lo, int hi) const {
  int v = Int();
  if (v < lo || v > hi) Fail(fmt::format("a whole number from {} to {}, not {}", lo, hi, v));
  return v;
}

}  // namespace engine
