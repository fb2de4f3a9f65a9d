/*
 * Prepares the preference store for several stages and checks both what ends up in it and how many
 * writes that took. A counting store is installed behind PlayerPrefs, stages are prepared through
 * it, and the keys are then read from the store itself. PlayerPrefs is handed the address of a
 * local store, so it is set back to null before that store goes out of scope.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/SimCommand.h"
#include "content/ArmyCards.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/ContentDir.h"

namespace {

// Counts the writes that reach the store: preparing a stage must not cost one per stage.
class CountingStore : public engine::MemoryPreferenceStore {
 public:
  void Set(std::string_view key, const engine::PrefValue& value) override {
    ++writes;
    MemoryPreferenceStore::Set(key, value);
  }
  int writes = 0;
};

TEST(StagePreparationTest, TheHighestStageTakesAsFewWritesAsStageTwo) {
  const content::ArmyCards cards = content::LoadArmyCards(testing_support::ContentDir() + "/army_cards.json");
  int writes[2] = {};
  // INT_MAX is the largest stage an int can hold, so any work that grew with the stage number
  // would show in the count.
  const int stages[2] = {2, INT_MAX};
  for (int i = 0; i < 2; ++i) {
    CountingStore store;
    engine::PlayerPrefs::SetStore(&store);
    app::PrepareStoreForStage(cards, stages[i], false);
    engine::PlayerPrefs::SetStore(nullptr);
    writes[i] = store.writes;
    EXPECT_EQ(std::get<std::int32_t>(*store.Find("fakeLevel")), stages[i]);
    EXPECT_EQ(std::get<std::int32_t>(*store.Find("CurrentPlayed")), stages[i]);
    ASSERT_NE(store.Find("lastPlayedLevel"), nullptr);
    const int scene = std::get<std::int32_t>(*store.Find("lastPlayedLevel"));
    EXPECT_GE(scene, 2);
    EXPECT_LE(scene, 9);
  }
  EXPECT_EQ(writes[1], writes[0]);
  // A stage already reached is kept: preparing a lower one never lowers it.
  CountingStore store;
  engine::PlayerPrefs::SetStore(&store);
  app::PrepareStoreForStage(cards, 7, false);
  app::PrepareStoreForStage(cards, 3, false);
  engine::PlayerPrefs::SetStore(nullptr);
  // fakeLevel holds the highest stage prepared and CurrentPlayed the latest, so 7 followed by 3
  // leaves 7 and 3.
  EXPECT_EQ(std::get<std::int32_t>(*store.Find("fakeLevel")), 7);
  EXPECT_EQ(std::get<std::int32_t>(*store.Find("CurrentPlayed")), 3);
}

}  // namespace
