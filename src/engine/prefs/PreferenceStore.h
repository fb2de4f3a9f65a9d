#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A stored preference is one of three kinds; the index matches PrefType.
enum class PrefType { Int, Float, String };
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }
// "int", "float" or "string": the names the store and the tester's tool use.
std::string_view PrefTypeName(PrefType type);

// Where PlayerPrefs keeps its values. The window build uses the SQLite store in
// platform; unit tests use MemoryPreferenceStore. A setter that cannot store its
// value throws (a silent run without saving would lose progress).
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The stored value, or null when the key is absent. Valid until the next change.
  virtual const PrefValue* Find(std::string_view key) const = 0;
  // Stores the value, replacing whatever the key held (of any kind). Durable on return.
  virtual void Set(std::string_view key, const PrefValue& value) = 0;
  // Returns whether the key was present.
  virtual bool Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Pushes everything towards the disk; values are already safe from a crash without it.
  virtual void Flush() {}
  // Every entry, ordered by key.
  virtual std::vector<std::pair<std::string, PrefValue>> Entries() const = 0;
};

// Keeps a text the game cannot use under "<key>.unreadable", or under the next free
// "<key>.unreadable-N" when that already holds another text, so nothing a player or a tester
// wrote is lost; a text kept before is not stored twice. Returns the key it is kept under.
std::string KeepAside(PreferenceStore& store, std::string_view key, const std::string& text);

}  // namespace engine
