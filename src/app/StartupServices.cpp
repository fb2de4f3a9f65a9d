/*
 * Opens the SQLite database in the data directory and hangs the run's preference store and
 * analytics sink on that single connection, then points the engine's global facades at them and at
 * the haptics backend. The facades get raw pointers while StartupServices owns the objects, so its
 * lifetime must cover their use. The facades are installed last, after every object has been
 * built.
 */
#include "app/StartupServices.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialNetwork.h"
#include "platform/haptics/SdlRumbleHaptics.h"
#include "platform/sqlite/SqliteAnalyticsSink.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/storage/DataDirectory.h"

namespace app {

namespace {
constexpr const char* kDatabaseFile = "prefs.sqlite3";
}

// Defaulted here rather than in the header because unique_ptr needs the complete platform types to
// destroy what it holds.
OpenedStore::OpenedStore() = default;
OpenedStore::OpenedStore(OpenedStore&&) = default;
OpenedStore::~OpenedStore() = default;

OpenedStore OpenPreferenceStore(std::string_view dataDirOption) {
  std::filesystem::path dir = platform::DataDirectory::Resolve(dataDirOption);
  platform::DataDirectory::Prepare(dir);
  OpenedStore opened;
  opened.db = platform::SqliteDatabase::Open(dir / kDatabaseFile);
  opened.store = std::make_unique<platform::SqlitePreferenceStore>(*opened.db);
  return opened;
}

std::unique_ptr<StartupServices> StartupServices::Start(std::string_view dataDirOption) {
  std::unique_ptr<StartupServices> services(new StartupServices());
  OpenedStore opened = OpenPreferenceStore(dataDirOption);
  services->db_ = std::move(opened.db);
  services->store_ = std::move(opened.store);
  services->analytics_ = std::make_unique<platform::SqliteAnalyticsSink>(*services->db_);
  services->haptics_ = std::make_unique<platform::SdlRumbleHaptics>();

  engine::PlayerPrefs::SetStore(services->store_.get());
  engine::AnalyticsClient::SetSink(services->analytics_.get());
  engine::Haptics::SetBackend(services->haptics_.get());
  engine::SocialNetwork::Initialize();
  return services;
}

// Facades are cleared first so none points at a freed object; the database goes last because the
// store and sink were built on it.
StartupServices::~StartupServices() {
  engine::Haptics::SetBackend(nullptr);
  engine::AnalyticsClient::SetSink(nullptr);
  engine::PlayerPrefs::SetStore(nullptr);
  haptics_.reset();
  analytics_.reset();
  store_.reset();
  db_.reset();
}

const std::filesystem::path& StartupServices::databasePath() const { return db_->path(); }

}  // namespace app
