/*
 * Loads JSON text and lets callers step through the tree, checking type and range as they go.
 * ReadFile hands the text to ParseText; the caller must keep the returned tree and the file name
 * alive, since a JsonField holds pointers to both and owns just its path. operator[] and At return
 * child fields with a longer path, and the typed getters convert the value. A failed check ends in
 * Fail, which throws DataError, so the code after a check can rely on it.
 */
#include "engine/core/JsonField.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/DataError.h"

namespace engine {

nlohmann::json JsonField::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(fmt::format("{}: cannot open the file", path));
  // Every data file is a few kilobytes; a huge one is a mistake, not content to load.
  constexpr std::streamoff kMaxBytes = 8 << 20;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size > kMaxBytes) throw DataError(fmt::format("{}: the file is {} bytes, larger than the 8 MiB a data file may be", path, size));
  // The size probe left the position at the end; without this the copy below would find nothing to
  // read.
  in.seekg(0, std::ios::beg);
  std::stringstream text;
  text << in.rdbuf();
  return ParseText(text.str(), path);
}

nlohmann::json JsonField::ParseText(const std::string& text, const std::string& source) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large to read (1e400)
    throw DataError(fmt::format("{}: not valid JSON ({})", source, e.what()));
  }
}

namespace {
// The offending value as the file spells it, short enough for one line; objects are
// left out (the path already says where they are).
std::string Shown(const nlohmann::json& value) {
  if (value.is_object()) return {};
  std::string text = value.dump();
  // 57 characters and the three dots give 60 at most.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return fmt::format(" (got {})", text);
}
}  // namespace

void JsonField::Fail(std::string_view message) const {
  // For a missing child value_ is the container that lacks it, so quoting it would mislead; other
  // messages show the value.
  const std::string got = message == "missing" || message.starts_with("missing ") ? std::string() : Shown(*value_);
  if (path_.empty()) throw DataError(fmt::format("{}: {}{}", *file_, message, got));
  throw DataError(fmt::format("{}: {}: {}{}", *file_, path_, message, got));
}

// A key whose value is null counts as present, so the overloads with a fallback then fail on its
// type instead of using the fallback.
bool JsonField::Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

JsonField JsonField::operator[](std::string_view key) const {
  ExpectObject();
  std::string childPath = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  auto it = value_->find(key);
  // There is no child value to point at, so a temporary field borrows the parent's value just to
  // carry the child's path into the message.
  if (it == value_->end()) JsonField(*value_, *file_, childPath).Fail("missing");
  return JsonField(*it, *file_, std::move(childPath));
}

JsonField JsonField::At(size_t index) const {
  ExpectArray();
  // Index 3 of a three-item array reports "[3]: missing (the array has 3 items)" after the array's
  // own path.
  if (index >= value_->size())
    JsonField(*value_, *file_, fmt::format("{}[{}]", path_, index))
        .Fail(fmt::format("missing (the array has {} items)", value_->size()));
  return JsonField((*value_)[index], *file_, fmt::format("{}[{}]", path_, index));
}

size_t JsonField::Size() const {
  ExpectArray();
  return value_->size();
}

void JsonField::AllowOnly(std::initializer_list<std::string_view> keys) const {
  ExpectObject();
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known |= (k == it.key());
    if (!known) {
      // The first unlisted key throws, so later ones are not reported in the same run.
      std::string childPath = path_.empty() ? it.key() : fmt::format("{}.{}", path_, it.key());
      JsonField(it.value(), *file_, childPath).Fail("unknown field");
    }
  }
}

float JsonField::Number() const {
  // Whole numbers pass too: 3 and 3.0 both read as 3.0f.
  if (!value_->is_number()) Fail("expected a number");
  double v = value_->get<double>();
  // Beyond float range the conversion itself would be undefined.
  if (!std::isfinite(v) || std::fabs(v) > 1e30) Fail("expected a finite number, at most 1e30 in size");
  return static_cast<float>(v);
}

int JsonField::Integer() const {
  // The spelling decides: 3 passes, but 3.0 is parsed as a floating-point value and refused.
  if (!value_->is_number_integer()) Fail("expected a whole number");
  // Checked while still unsigned, because a huge value would wrap in the signed read below:
  // 18446744073709551615 would become -1 and pass.
  if (value_->is_number_unsigned() && value_->get<unsigned long long>() > INT32_MAX)
    Fail("expected a whole number that fits in 32 bits");
  long long v = value_->get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) Fail("expected a whole number that fits in 32 bits");
  return static_cast<int>(v);
}

bool JsonField::Boolean() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

std::string JsonField::String() const {
  if (!value_->is_string()) Fail("expected a string");
  return value_->get<std::string>();
}

Vector3 JsonField::Vec3() const {
  // With the length settled here, At cannot run out of range, and a bad component is reported
  // under its own index.
  if (!value_->is_array() || value_->size() != 3) Fail("expected [x, y, z]");
  return {At(0).Number(), At(1).Number(), At(2).Number()};
}

Vector2 JsonField::Vec2() const {
  if (!value_->is_array() || value_->size() != 2) Fail("expected [x, y]");
  return {At(0).Number(), At(1).Number()};
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr const char* kColourForm = "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] in 0..1";
}  // namespace

Vector4 JsonField::Colour() const {
  // Starting from ones leaves the fourth component at 1 when only three are given.
  Vector4 c(1.0f);
  if (value_->is_string()) {
    std::string s = String();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(kColourForm);
    // i runs over 1, 3, 5 (and 7), so i / 2 gives components 0, 1, 2 (and 3). In "#FF8000" the
    // pair "80" is 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    for (size_t i = 1; i + 1 < s.size(); i += 2) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) Fail(kColourForm);
      c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
  }
  if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4)) Fail(kColourForm);
  for (size_t i = 0; i < value_->size(); ++i) {
    float v = At(i).Number();
    // Failing on the element rather than on this field puts its index into the message.
    if (v < 0.0f || v > 1.0f) At(i).Fail("must lie within 0..1");
    c[static_cast<int>(i)] = v;
  }
  return c;
}

std::vector<int> JsonField::IntegerList() const {
  std::vector<int> out;
  // Size throws when the value is not an array, so an empty result can only mean an empty array.
  for (size_t i = 0; i < Size(); ++i) out.push_back(At(i).Integer());
  return out;
}

std::vector<float> JsonField::NumberList() const {
  std::vector<float> out;
  for (size_t i = 0; i < Size(); ++i) out.push_back(At(i).Number());
  return out;
}

void JsonField::ExpectObject() const {
  if (!value_->is_object()) Fail("expected an object");
}

void JsonField::ExpectArray() const {
  if (!value_->is_array()) Fail("expected an array");
}

float JsonField::PositiveNumber() const {
  const float v = Number();
  // The test sees the converted float: 1e-60 is above 0 in the file but rounds to 0.0f and is
  // refused.
  if (!(v > 0.0f)) Fail("expected a number above 0");
  return v;
}

float JsonField::NonNegativeNumber() const {
  const float v = Number();
  if (!(v >= 0.0f)) Fail("expected a number of 0 or more");
  return v;
}

float JsonField::NumberIn(float minimum, float maximum) const {
  const float v = Number();
  if (!(v >= minimum && v <= maximum)) Fail(fmt::format("expected a number from {} to {}", minimum, maximum));
  return v;
}

int JsonField::IntegerIn(int minimum, int maximum) const {
  // Integer has already refused fractions and values beyond 32 bits, so only the caller's range is
  // left to test.
  const int v = Integer();
  if (v < minimum || v > maximum) Fail(fmt::format("expected a whole number from {} to {}", minimum, maximum));
  return v;
}

int JsonField::IntegerAtLeast(int minimum) const {
  const int v = Integer();
  if (v < minimum) Fail("expected a whole number of " + std::to_string(minimum) + " or more");
  return v;
}

}  // namespace engine
