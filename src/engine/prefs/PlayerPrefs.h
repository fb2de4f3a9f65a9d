#pragma once
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// The game's key-value preference store: int, float and string values under
// case-sensitive keys. Reading a key that is absent, or that holds another kind of
// value, returns the caller's default. Every setter is durable once it returns.
//
// Until a store is installed the values live in memory only; the game installs the
// SQLite store at start-up before any scene runs.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // The store behind the facade; null goes back to the built-in memory store.
  // The caller keeps ownership and must keep it alive while it is installed.
  static void SetStore(PreferenceStore* store);
  static PreferenceStore& Store();
};

}  // namespace engine
