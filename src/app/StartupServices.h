#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class HapticsBackend;
}

namespace platform {
class SqliteDatabase;
class SqlitePreferenceStore;
class SqliteAnalyticsSink;
}  // namespace platform

namespace app {

// The services the start-up scene sets up once for the whole run: the data directory,
// the database in it, PlayerPrefs on it, analytics into it, haptics and the
// social-network hook. Installed into the engine's facades while this object lives.
class StartupServices {
 public:
  // `dataDirOption` is the --data-dir value (empty when not given). Throws
  // platform::StorageError when the directory or its store cannot be used.
  static std::unique_ptr<StartupServices> Start(std::string_view dataDirOption);
  ~StartupServices();

  const std::filesystem::path& databasePath() const;
  platform::SqlitePreferenceStore& store() { return *store_; }

 private:
  StartupServices() = default;

  std::unique_ptr<platform::SqliteDatabase> db_;
  std::unique_ptr<platform::SqlitePreferenceStore> store_;
  std::unique_ptr<platform::SqliteAnalyticsSink> analytics_;
  std::unique_ptr<engine::HapticsBackend> haptics_;
};

// Opens only the preference store of the data directory, for the tester's tool.
struct OpenedStore {
  std::unique_ptr<platform::SqliteDatabase> db;
  std::unique_ptr<platform::SqlitePreferenceStore> store;  // declared after db: goes first
  OpenedStore();
  OpenedStore(OpenedStore&&);
  ~OpenedStore();
};
OpenedStore OpenPreferenceStore(std::string_view dataDirOption);

}  // namespace app
