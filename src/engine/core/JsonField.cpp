#include "engine/core/JsonField.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/DataError.h"

namespace engine {

nlohmann::json JsonField::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(fmt::format("{}: cannot open the file", path));
  std::stringstream text;
  text << in.rdbuf();
  return ParseText(text.str(), path);
}

nlohmann::json JsonField::ParseText(const std::string& text, const std::string& source) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(fmt::format("{}: not valid JSON ({})", source, e.what()));
  }
}

void JsonField::Fail(std::string_view message) const {
  if (path_.empty()) throw DataError(fmt::format("{}: {}", *file_, message));
  throw DataError(fmt::format("{}: {}: {}", *file_, path_, message));
}

bool JsonField::Has(std::string_view key) const {
  return value_->is_object() && value_->contains(key);
}

JsonField JsonField::operator[](std::string_view key) const {
  ExpectObject();
  std::string childPath = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  auto it = value_->find(key);
  if (it == value_->end()) JsonField(*value_, *file_, childPath).Fail("missing");
  return JsonField(*it, *file_, std::move(childPath));
}

JsonField JsonField::At(size_t index) const {
  ExpectArray();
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
      std::string childPath = path_.empty() ? it.key() : fmt::format("{}.{}", path_, it.key());
      JsonField(it.value(), *file_, childPath).Fail("unknown field");
    }
  }
}

float JsonField::Number() const {
  if (!value_->is_number()) Fail("expected a number");
  double v = value_->get<double>();
  if (!std::isfinite(v)) Fail("expected a finite number");
  return static_cast<float>(v);
}

int JsonField::Integer() const {
  if (!value_->is_number_integer()) Fail("expected a whole number");
  return value_->get<int>();
}

bool JsonField::Boolean() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

std::string JsonField::String() const {
  if (!value_->is_string()) Fail("expected a string");
  return value_->get<std::string>();
}

void JsonField::ExpectObject() const {
  if (!value_->is_object()) Fail("expected an object");
}

void JsonField::ExpectArray() const {
  if (!value_->is_array()) Fail("expected an array");
}

}  // namespace engine
