/*
 * Pins down how the game's progress and settings are kept in PlayerPrefs: the default for each
 * absent key, the exact key names, and what happens at the limits of a value. Most values go in
 * through SaveLoadManager and are read back through it or by key. Restart comes between the two
 * where a value has to outlive the running game. Key names and stored meanings are part of
 * existing saves, so changing one loses or misreads a player's progress.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/SaveLoadManager.h"
#include "support/StoreFixture.h"

namespace {

using engine::PlayerPrefs;
using game::SaveLoadManager;

class SaveLoadManagerTest : public testing_support::StoreFixture {};

TEST_F(SaveLoadManagerTest, AFreshInstallReadsEveryDefaultAndWritesNothing) {
  // Stages count from 1, so an absent stage reads as 1 and not 0.
  EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 1);
  EXPECT_EQ(SaveLoadManager::GetCurrentPlayedLevel(), 1);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 1);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);
  EXPECT_EQ(SaveLoadManager::getSoundVolume(), 1.0f);
  EXPECT_TRUE(SaveLoadManager::GetHapticState());
  EXPECT_FALSE(SaveLoadManager::IsRateUsShowed());
  EXPECT_FALSE(SaveLoadManager::IsTutorial_MenuTriggerShowed());
  EXPECT_TRUE(SaveLoadManager::IsTutorialShowed());
  EXPECT_TRUE(SaveLoadManager::IsTrenchTutorialShowed());
  EXPECT_TRUE(SaveLoadManager::IsTutorialMenuShowed());
  EXPECT_EQ(SaveLoadManager::GetTutorialState(), 0);
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(id), 0);
    for (bool type : {true, false}) {
      EXPECT_EQ(SaveLoadManager::GetCardData(type, id), 0);
      EXPECT_EQ(SaveLoadManager::GetCardUpgradedLevel(type, id), 0);
    }
  }
  // Defaults are made up on reading. Storing them would turn a later change of default into a
  // no-op for players who had only opened the game.
  EXPECT_TRUE(Keys().empty()) << "a getter wrote to the store";
}

// The Is...Showed queries answer "still to be shown"; the menu trigger the opposite.
TEST_F(SaveLoadManagerTest, TutorialQueriesAreInvertedAndSurviveARestart) {
  // Each row ties a setter and its query to the key they share, so that a mix-up between the three
  // tutorials shows.
  struct Pair {
    void (*set)();
    bool (*pending)();
    const char* key;
  };
  const Pair pairs[] = {
      {SaveLoadManager::SetTutorialShowed, SaveLoadManager::IsTutorialShowed, "Tutorial"},
      {SaveLoadManager::SetTrenchTutorialShowed, SaveLoadManager::IsTrenchTutorialShowed, "TrenchTutorial"},
      {SaveLoadManager::SetTutorialMenuShowed, SaveLoadManager::IsTutorialMenuShowed, "TutorialMenu"}};
  for (const Pair& p : pairs) {
    p.set();
    Restart();
    EXPECT_FALSE(p.pending()) << p.key;
    EXPECT_EQ(PlayerPrefs::GetInt(p.key), 1) << p.key;
    // Only 1 means done.
    PlayerPrefs::SetInt(p.key, 2);
    EXPECT_TRUE(p.pending()) << p.key;
  }

  SaveLoadManager::SetTutorial_MenuTrigger(1);
  EXPECT_TRUE(SaveLoadManager::IsTutorial_MenuTriggerShowed());
  SaveLoadManager::SetTutorial_MenuTrigger(0);
  EXPECT_FALSE(SaveLoadManager::IsTutorial_MenuTriggerShowed());
  // This flag reads straight, unlike the tutorial queries: true means it has been shown.
  SaveLoadManager::SetRateUsShowed();
  EXPECT_TRUE(SaveLoadManager::IsRateUsShowed());
  EXPECT_EQ(PlayerPrefs::GetInt("rateUs"), 1);
}

TEST_F(SaveLoadManagerTest, OnlyAStoredOneTurnsHapticsOn) {
  // The number is stored as given and judged on reading: 2 stays 2 in the store but reads as off.
  // An absent key reads as on, so off has to be stored.
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, on] : cases) {
    SaveLoadManager::SetHapticState(stored);
    EXPECT_EQ(PlayerPrefs::GetInt("hapticState"), stored);
    EXPECT_EQ(SaveLoadManager::GetHapticState(), on) << "stored " << stored;
  }
}

TEST_F(SaveLoadManagerTest, IncrementalLevelsExistForIdsZeroToTwoOnly) {
  SaveLoadManager::IncreaseIncrementalLevel(0);
  SaveLoadManager::IncreaseIncrementalLevel(2);
  SaveLoadManager::IncreaseIncrementalLevel(2);
  // Ids outside 0 to 2 are ignored and leave no key behind.
  for (int id : {-1, 3, 100}) SaveLoadManager::IncreaseIncrementalLevel(id);
  // The key number is the id plus one: id 0 is incremental1 and id 2 is incremental3.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"incremental1", "incremental3"}));
  EXPECT_EQ(PlayerPrefs::GetInt("incremental1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("incremental3"), 2);
  EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(1), 0);
  EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(2), 2);

  // Even a stored value under a look-alike key is not read for another id.
  PlayerPrefs::SetInt("incremental4", 9);
  PlayerPrefs::SetInt("incremental0", 9);
  // By the plus-one rule id 3 would read incremental4 and id -1 incremental0; the range check
  // comes first, so both give 0.
  EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(3), 0);
  EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(-1), 0);
}

TEST_F(SaveLoadManagerTest, CardKeysAreSpelledExactly) {
  SaveLoadManager::AddCardData(true, 2, 3);
  // Card counts add up, 3 + 4 = 7, while a level is set outright.
  SaveLoadManager::AddCardData(true, 2, 4);
  SaveLoadManager::SetCardUpgradedLevel(false, 0, 1);
  SaveLoadManager::AddCardData(false, 4, 1);
  SaveLoadManager::SetCardUpgradedLevel(true, 10, 2);
  Restart();
  // The id is appended as it is, without the plus one of the incremental keys. Counts and levels
  // differ by the word Level, soldiers and skills by the prefix.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"SkillCard4", "SkillCardLevel0", "SoldierCard2",
                                              "SoldierCardLevel10"}));
  EXPECT_EQ(PlayerPrefs::GetInt("SoldierCard2"), 7);
  EXPECT_EQ(SaveLoadManager::GetCardData(true, 2), 7);
  EXPECT_EQ(SaveLoadManager::GetCardUpgradedLevel(false, 0), 1);
  EXPECT_EQ(SaveLoadManager::GetCardData(false, 0), 0) << "a level is not a card count";
  EXPECT_EQ(SaveLoadManager::GetCardData(false, 2), 0) << "soldier and skill families are apart";
}

// How the battle advances the stage at a victory.
void Victory() {
  // Winning an older stage again, such as 2 when the newest is 5, changes nothing.
  if (SaveLoadManager::GetCurrentPlayedLevel() == SaveLoadManager::GetFakeLevel()) {
    SaveLoadManager::IncreaseFakeLevel();
    // The played stage has to follow the newest one, or the next win would no longer match and
    // progress would stop.
    SaveLoadManager::SetCurrentPlayedLevel(SaveLoadManager::GetFakeLevel());
  }
}

TEST_F(SaveLoadManagerTest, OnlyWinningTheNewestStageAdvancesIt) {
  struct Case {
    int current, fake, currentAfter, fakeAfter;
  };
  for (Case c : {Case{4, 4, 5, 5}, Case{2, 5, 2, 5}, Case{1, 1, 2, 2}}) {
    SaveLoadManager::SetCurrentPlayedLevel(c.current);
    // Written by key because the cases also go down, from 5 to 1, and IncreaseFakeLevel only goes
    // up.
    PlayerPrefs::SetInt("fakeLevel", c.fake);
    Victory();
    Restart();
    EXPECT_EQ(SaveLoadManager::GetCurrentPlayedLevel(), c.currentAfter) << c.current << "/" << c.fake;
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), c.fakeAfter) << c.current << "/" << c.fake;
  }
  PlayerPrefs::DeleteAll();
  SaveLoadManager::IncreaseFakeLevel();
  EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2) << "an absent stage counts as 1";
}

TEST_F(SaveLoadManagerTest, MoneyIsNotClampedButDoesNotWrap) {
  SaveLoadManager::AddMoney(5);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 5) << "an absent balance counts as 0";
  // Spending is not checked against the balance: 5 - 10 is stored as -5.
  SaveLoadManager::UseMoney(10);
  EXPECT_EQ(PlayerPrefs::GetInt("money"), -5);
  SaveLoadManager::SetMoney(120);
  SaveLoadManager::AddMoney(30);
  SaveLoadManager::UseMoney(50);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 100);

  // Values from a tampered store saturate at the int limits.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  SaveLoadManager::SetMoney(kMax - 1);
  // The true sum is nine above the limit; a plain int addition would overflow, which is undefined
  // in C++.
  SaveLoadManager::AddMoney(10);
  EXPECT_EQ(SaveLoadManager::GetMoney(), kMax);
  SaveLoadManager::SetMoney(kMin + 1);
  SaveLoadManager::UseMoney(10);
  EXPECT_EQ(SaveLoadManager::GetMoney(), kMin);
  SaveLoadManager::SetMoney(0);
  // Taking away the smallest int means adding 2147483648, one more than an int can hold, so
  // negating the amount as an int would not do.
  SaveLoadManager::UseMoney(kMin);
  EXPECT_EQ(SaveLoadManager::GetMoney(), kMax);
  PlayerPrefs::SetInt("fakeLevel", kMax);
  SaveLoadManager::IncreaseFakeLevel();
  EXPECT_EQ(SaveLoadManager::GetFakeLevel(), kMax);
  SaveLoadManager::AddCardData(true, 0, kMax);
  SaveLoadManager::AddCardData(true, 0, 1);
  EXPECT_EQ(SaveLoadManager::GetCardData(true, 0), kMax);
}

TEST_F(SaveLoadManagerTest, SettingsAndStepsAreWrittenUnchanged) {
  SaveLoadManager::SetSoundVolume(0.3f);
  SaveLoadManager::SetTutorialState(4);
  SaveLoadManager::SetLastPlayedLevel(9);
  Restart();
  // Compared exactly: the store has to give back the same float, not a rounded one.
  EXPECT_EQ(SaveLoadManager::getSoundVolume(), 0.3f);
  EXPECT_EQ(SaveLoadManager::GetTutorialState(), 4);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 9);
  // Keys come back in byte order, capitals before small letters, whatever the order of writing.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"TutorialState", "lastPlayedLevel", "soundVolume"}));
}

}  // namespace
