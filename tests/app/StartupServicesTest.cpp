/*
 * Starts the services on a fresh data directory, reports some events, lets the services go out of
 * scope and then reads the database file they leave behind. The inner block matters: its end
 * destroys the services, so the later checks see what reached the disk and not what is still held
 * in memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/StartupServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialNetwork.h"
#include "support/LogCapture.h"
#include "support/SqlitePeek.h"
#include "support/TempDir.h"

namespace {

using testing_support::SqlitePeek;

TEST(StartupServicesTest, ServicesRunOnTheDataDirectoryAndReportsLandInItsDatabase) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  {
    auto services = app::StartupServices::Start((dir / "data").string());
    EXPECT_EQ(services->databasePath(), dir / "data" / "prefs.sqlite3");
    EXPECT_TRUE(engine::SocialNetwork::IsInitialized());
    engine::PlayerPrefs::SetInt("fakeLevel", 3);
    engine::AnalyticsClient::LevelStarted(3);
    engine::AnalyticsClient::LevelCompleted(3);
    engine::AnalyticsClient::LevelFailed(4);
    engine::AnalyticsClient::CustomEvent("PlayerLevel", 2);
    engine::Haptics::Selection();  // no gamepad here: must not fail
  }
  // Only access through PlayerPrefs ends here. The value itself stays in the file, where the last
  // check of this test finds the 3.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("fakeLevel")) << "the store is uninstalled with the services";
  EXPECT_TRUE(log.Mentions("social network initialised"));

  auto file = dir / "data" / "prefs.sqlite3";
  // The ids follow the order of the calls. A level event leaves the name NULL, while a custom
  // event puts its value, here 2, in the level column.
  EXPECT_EQ(SqlitePeek(file, "SELECT id, kind, level, name FROM analytics ORDER BY id"),
            (std::vector<std::vector<std::string>>{{"1", "level_started", "3", "NULL"},
                                                   {"2", "level_completed", "3", "NULL"},
                                                   {"3", "level_failed", "4", "NULL"},
                                                   {"4", "custom", "2", "PlayerLevel"}}));
  // UTC timestamps, ISO 8601 with milliseconds.
  auto stamps = SqlitePeek(file, "SELECT at FROM analytics");
  // Without this count an empty result would pass, as the loop below would have nothing to check.
  ASSERT_EQ(stamps.size(), 4u);
  for (const auto& row : stamps) {
    EXPECT_THAT(row[0],
                ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3}Z"));
  }
  EXPECT_EQ(SqlitePeek(file, "SELECT value FROM prefs WHERE key = 'fakeLevel'"),
            (std::vector<std::vector<std::string>>{{"3"}}));
}

}  // namespace
