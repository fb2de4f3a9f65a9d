#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/SerializedListText.h"

namespace game {

// A whole list kept as one compact JSON text under one preference key:
// {"list":[2,-1,0]}. T needs to_json/from_json for nlohmann::ordered_json, writing
// its members in their stored order.
//
// A stored text that cannot be read as such a record (empty, not JSON, no "list",
// elements of the wrong kind) loads as an empty list, which the card collection reads
// as "no saved progress"; the text itself is kept under "<key>.unreadable" and a
// warning names the key.
template <typename T>
class SerializedList {
 public:
  std::vector<T> list;

  SerializedList() = default;
  // Adopts the list: pass it with std::move to hand it over without a copy.
  explicit SerializedList(std::vector<T> items) : list(std::move(items)) {}

  int Count() const { return static_cast<int>(list.size()); }
  // Throws std::out_of_range outside 0 .. Count() - 1.
  T& operator[](int index) { return list.at(CheckedIndex(index)); }
  const T& operator[](int index) const { return list.at(CheckedIndex(index)); }
  void Add(T item) { list.push_back(std::move(item)); }
  // The record's own list, not a copy: changes through either are seen by both.
  operator std::vector<T>&() { return list; }
  operator const std::vector<T>&() const { return list; }

  void Save(std::string_view keyword) const { SerializedListText::Write(keyword, ToText()); }
  // Replaces the list with the stored one (empty when the key is absent).
  void Load(std::string_view keyword) { list = Read(keyword).list; }

  static void SaveStatic(const SerializedList& record, std::string_view keyword) { record.Save(keyword); }
  static void LoadStatic(SerializedList& record, std::string_view keyword) { record = Read(keyword); }

  std::string ToText() const {
    nlohmann::ordered_json j;
    j["list"] = list;
    return j.dump();
  }

 private:
  static std::size_t CheckedIndex(int index) {
    if (index < 0) throw std::out_of_range("SerializedList index " + std::to_string(index));
    return static_cast<std::size_t>(index);
  }

  static bool NumbersFitInt(const nlohmann::ordered_json& j) {
    if (j.is_number_unsigned()) return j.template get<std::uint64_t>() <= INT32_MAX;
    if (j.is_number_integer()) {
      const std::int64_t v = j.template get<std::int64_t>();
      return v >= INT32_MIN && v <= INT32_MAX;
    }
    if (j.is_number_float()) {
      const double v = j.template get<double>();
      return v >= INT32_MIN && v <= INT32_MAX;  // false for NaN too
    }
    if (j.is_structured())
      for (const auto& item : j)
        if (!NumbersFitInt(item)) return false;
    return true;
  }

  static SerializedList Read(std::string_view keyword) {
    std::optional<std::string> text = SerializedListText::Read(keyword);
    if (!text) return {};
    SerializedList record;
    try {
      nlohmann::ordered_json j = nlohmann::ordered_json::parse(*text);
      // A number beyond int range would be converted with undefined results: refuse it first.
      if (!NumbersFitInt(j)) {
        SerializedListText::KeepUnreadable(keyword, *text, "it holds a number beyond the int range");
        return {};
      }
      record.list = j.at("list").template get<std::vector<T>>();
    } catch (const nlohmann::ordered_json::exception& e) {
      SerializedListText::KeepUnreadable(keyword, *text, e.what());
      return {};
    }
    // Conversions accept more than they give back (1.5 or 2^40 as an int); what does
    // not survive the round trip is not this record.
    if (!SerializedListText::SameJson(*text, record.ToText())) {
      SerializedListText::KeepUnreadable(keyword, *text, "it holds values of another kind");
      return {};
    }
    return record;
  }
};

}  // namespace game
