/*
 * Drives the cards handler through buying, revealing, equipping and loading, and checks its
 * counters, the cards and the JSON lists kept in PlayerPrefs. A purchase raises the pack counter
 * at once and brings out tiles over the next frames; the cards are credited when the reveal is
 * closed, when another pack is bought or when the scene goes. Tests that need a new handler load
 * scene 0 and call Build again, and the stored lists carry over unless they are deleted.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/persistence/SaveLoadManager.h"
#include "support/LogCapture.h"
#include "game/collection/CollectionFixture.h"

namespace {

using engine::PlayerPrefs;
using game::CardsHandler;

class CardsHandlerTest : public testing_support::CollectionFixture {};

TEST_F(CardsHandlerTest, AFirstRunShowsEveryCardLockedEverySlotEmptyAndAnEmptyPackBar) {
  Build();
  ASSERT_EQ(static_cast<int>(h().spawnedCards.size()), h().cards->CardCount());
  for (int id = 0; id < h().cards->CardCount(); ++id) {
    EXPECT_EQ(tile(id)._card, &card(id));
    EXPECT_TRUE(card(id).IsLocked());
  }
  for (const game::EquipSlot& slot : h().equipSlots) EXPECT_TRUE(slot.IsEmpty());
  EXPECT_EQ(h().levelText->text, "Level 1");
  EXPECT_EQ(h().boughtCardCounterText->text, "0/50");
  EXPECT_FLOAT_EQ(h().boughtCardCounterSlider->value(), 0.0f);
  EXPECT_EQ(h().rewardedButtonText->text, "Buy x5");
  EXPECT_FALSE(h().CanBuy(0));
  EXPECT_FALSE(PlayerPrefs::HasKey("skillLevels"));  // loading never saves
}

TEST_F(CardsHandlerTest, PacksCountAtOnceAndCreditOnlyWhenTheRevealIsClosed) {
  Build();
  h().Purchase(0);
  EXPECT_EQ(h().boughtCardCounter, 10);
  EXPECT_TRUE(h().boughtCardPanel->activeSelf());
  Run(2.0);  // all out, waiting for the player
  EXPECT_TRUE(h().boughtCardButton->activeSelf());
  EXPECT_EQ(h().boughtCardHolder->transform().childCount(), 10);
  int owned = 0;
  for (int id = 0; id < h().cards->CardCount(); ++id) owned += card(id).CardCount();
  // Nothing is credited yet, so owned is still 0 and the second loop can add to it without a
  // reset.
  EXPECT_EQ(owned, 0);
  h().CloseBoughtCardPanel();
  Run(0.5);
  for (int id = 0; id < h().cards->CardCount(); ++id) owned += card(id).CardCount();
  EXPECT_EQ(owned, 10);
  EXPECT_FALSE(h().boughtCardPanel->activeSelf());
  EXPECT_EQ(h().boughtCardCounterText->text, "10/50");

  // The counter goes from 10 to 45, so this offer holds 35 cards; 45 is below the 50 that level 0
  // takes, so no level is gained.
  h().Purchase(2);
  EXPECT_EQ(h().boughtCardCounter, 45);
  EXPECT_EQ(h().boughtCardHolder->transform().childCount(), 0);  // the last reveal's tiles are gone
}

TEST_F(CardsHandlerTest, TheRevealCountsUpCardByCard) {
  Build();
  h().BuyCards(10);
  Step();
  std::vector<std::string> seen;
  for (int frame = 0; frame < 60; ++frame) {
    // Records the text when it differs from the last one seen, so frames between two cards add
    // nothing, while a skipped number would break the expected sequence.
    if (seen.empty() || seen.back() != h().boughtCardPanelText->text) seen.push_back(h().boughtCardPanelText->text);
    Step();
  }
  std::vector<std::string> expected = {"0/50"};
  for (int n = 1; n <= 10; ++n) expected.push_back(std::to_string(n) + " / 50");
  EXPECT_EQ(seen, expected);
  // 10 of 50 cards is 0.2 of the way, which the panel's slider shows scaled by 0.9, as 0.18.
  EXPECT_NEAR(h().boughtCardPanelSlider->value(), 0.9f * 0.2f, 1e-5f);
}

// Level 0 takes 50 cards and the surplus carries over: 45 + 10 gives level 1 with 5 left. A pack
// of 200 still gives level 1, with 150 left, since one pack climbs a single level however large it
// is.
TEST_F(CardsHandlerTest, APackRaisesTheBoughtLevelByOneAtMostAndAnnouncesIt) {
  struct Case {
    int before;  // cards already bought at level 0
    int pack;
    int level, counter;
  } cases[] = {{45, 10, 1, 5}, {40, 10, 1, 0}, {30, 10, 0, 40}, {0, 200, 1, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.pack);
    // The cases set the counter but not the level, so they rely on a new handler starting at level
    // 0. The third case would fail if the level reached in the second were kept.
    engine::SceneManager::LoadImmediately(0);
    Build();
    h().boughtCardCounter = c.before;
    BuyAndCollect(c.pack);
    EXPECT_EQ(h().boughtCardLevel, c.level);
    EXPECT_EQ(h().boughtCardCounter, c.counter);
    EXPECT_EQ(h().levelText->text, "Level " + std::to_string(c.level + 1));
    EXPECT_EQ(info().panel->activeSelf(), c.level == 1);
    if (c.level == 1) {
      EXPECT_EQ(info().levelFromText->text, "Level 1");
      EXPECT_EQ(info().levelToText->text, "Level 2");
      EXPECT_EQ(info().labelText->text, info().infos[1].label);
    }
  }
}

TEST_F(CardsHandlerTest, TheLastBoughtLevelStopsClimbingWithoutRunningOffTheTable) {
  Build();
  // Stored level 10 is one below the last. 9990 + 20 is enough to reach 11, and the second pack
  // must then leave the level there instead of looking for the needs of a level 12.
  h().boughtCardLevel = 10;
  h().boughtCardCounter = 9990;
  BuyAndCollect(20);
  EXPECT_EQ(h().boughtCardLevel, 11);
  EXPECT_FLOAT_EQ(h().boughtCardPosition, h().maxBoughtCardPosition);
  EXPECT_EQ(h().boughtCardCounterText->text, "MAX");
  BuyAndCollect(20);
  EXPECT_EQ(h().boughtCardLevel, 11);
  EXPECT_EQ(h().levelText->text, "Level 12");
}

TEST_F(CardsHandlerTest, TheRandomChoiceFollowsThePositionSpreadAndClamps) {
  Build();
  const int n = h().cards->CardCount();
  struct Case {
    float position, range;
    float curve;  // a flat curve
    int expected;
  } cases[] = {{0.0f, 0.0f, 0.7f, 0}, {0.5f, 0.0f, 0.0f, n / 2}, {1.0f, 0.0f, 0.0f, n - 1},
               {0.9f, 0.5f, 1.0f, n - 1}, {0.1f, 0.5f, -1.0f, 0}, {0.0f, 0.25f, 1.0f, n / 4}};
  // The choice follows position + curve * range, held inside the list: 0.9 + 0.5 passes the end
  // and gives the last card, 0.1 - 0.5 gives the first, and 0 + 0.25 of sixteen cards gives index
  // 4. The flat curve takes chance out, so twenty draws must agree.
  for (const Case& c : cases) {
    h().boughtCardPosition = c.position;
    h().randomRange = c.range;
    h().randomCurve = engine::AnimationCurve::Constant(-1.0f, 1.0f, c.curve);
    for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(h().GetRandomCardIndex(), c.expected) << c.position;
  }
}

TEST_F(CardsHandlerTest, EarlyPacksBringEarlyCardsAndTheTopLevelReachesTheLegendaries) {
  Build();
  const int n = h().cards->CardCount();
  int highest = 0;
  // The fixture's SetUp seeds the engine's generator with 7, so the test starts from the same
  // random state on every run.
  for (int draw = 0; draw < 500; ++draw) highest = std::max(highest, h().GetRandomCardIndex());
  EXPECT_LT(highest, n / 2);
  h().boughtCardPosition = h().maxBoughtCardPosition;
  int legendaries = 0;
  for (int draw = 0; draw < 500; ++draw)
    legendaries += card(h().GetRandomCardIndex()).Rarity() == game::Rarity::Legendary;
  EXPECT_GT(legendaries, 50);
}

TEST_F(CardsHandlerTest, ProgressRoundTripsThroughTheStoreAcrossARelaunch) {
  Build();
  // SaveUnit is id, count, level, so card 1 holds 3 cards at level 2. The equip below writes the
  // whole list, this card included.
  card(1).Load(game::Card::SaveUnit(1, 3, 2));
  tile(4).AddCard(2);
  h().EquipItem(&card(4));
  h().EquippedItemSlot(1);
  Step();
  // The position in the list is the slot and the value is the card's id, with -1 for an empty
  // slot.
  EXPECT_EQ(Stored("equippedSkills"), R"({"list":[-1,4,-1,-1]})");
  const std::string levels = Stored("skillLevels");
  EXPECT_EQ(levels.rfind(R"({"list":[{"id":0,"count":0,"level":0},{"id":1,"count":3,"level":2},)", 0), 0u) << levels;

  Relaunch();
  EXPECT_EQ(card(1).Level(), 2);
  EXPECT_EQ(card(1).CardCount(), 3);
  EXPECT_EQ(card(4).CardCount(), 2);
  EXPECT_TRUE(card(4).IsEquipped);
  EXPECT_EQ(h().equipSlots[1].CardID(), 4);
  EXPECT_EQ(Stored("skillLevels"), levels);

  h().UnequipItem(&card(4));
  EXPECT_EQ(Stored("equippedSkills"), R"({"list":[-1,-1,-1,-1]})");
  EXPECT_FALSE(card(4).IsEquipped);
}

TEST_F(CardsHandlerTest, OddStoredListsLoadSafelyAndKeepWhatTheyHold) {
  // The second case names card 1 twice: the first of the two slots keeps it and the later one
  // loads empty, because a card sits in one slot at a time.
  struct Case {
    const char* levels;
    const char* equipped;
    int level1, count1;  // card 1 after loading
    std::vector<int> slots;
    const char* levelsAfterSave;  // a prefix of it
  } cases[] = {
      // Shorter than the database: the rest stay fresh.
      {R"({"list":[{"id":0,"count":1,"level":0},{"id":1,"count":2,"level":3}]})", R"({"list":[1]})", 3, 2,
       {1, -1, -1, -1}, R"({"list":[{"id":0,"count":1,"level":0},{"id":1,"count":2,"level":3},{"id":2,"count":0,)"},
      // Out-of-range values read as the nearest sane ones; ids that name no card leave slots empty.
      {R"({"list":[{"id":0,"count":-4,"level":-2},{"id":1,"count":5,"level":40}]})", R"({"list":[99,-7,1,1]})", 14, 5,
       {-1, -1, 1, -1}, R"({"list":[{"id":0,"count":0,"level":0},{"id":1,"count":5,"level":14},)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    engine::SceneManager::LoadImmediately(0);
    // Deleted after the scene load, not before, because a scene can still write to the store as it
    // goes, as it does for a pack on show.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("skillLevels", c.levels);
    PlayerPrefs::SetString("equippedSkills", c.equipped);
    testing_support::LogCapture log;
    Build();
    EXPECT_EQ(card(1).Level(), c.level1);
    EXPECT_EQ(card(1).CardCount(), c.count1);
    std::vector<int> slots;
    for (const game::EquipSlot& s : h().equipSlots) slots.push_back(s.CardID());
    EXPECT_EQ(slots, c.slots);
    // Loading does not save, so the event is raised by hand to have the lists written back.
    h().OnEquipmentChanged.Invoke();
    EXPECT_EQ(Stored("skillLevels").rfind(c.levelsAfterSave, 0), 0u) << Stored("skillLevels");
  }
}

TEST_F(CardsHandlerTest, StoredProgressBeyondTheDatabaseIsWrittenBackUntouched) {
  const std::string tail = R"({"id":40,"count":7,"level":3},{"id":41,"count":1,"level":0}]})";
  std::string levels = R"({"list":[)";
  // Fills ids 0 to 15, the whole database, so that 40 and 41 in the tail are entries past its end.
  for (int id = 0; id < 16; ++id) levels += R"({"id":)" + std::to_string(id) + R"(,"count":1,"level":1},)";
  PlayerPrefs::SetString("skillLevels", levels + tail);
  Build();
  ASSERT_EQ(h().cards->CardCount(), 16);
  tile(0).AddCard(1);
  h().OnEquipmentChanged.Invoke();
  const std::string saved = Stored("skillLevels");
  // Both entries past the end must come back with the same values, in the same order and still
  // last.
  EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail);
  EXPECT_NE(saved.find(R"({"id":0,"count":2,"level":1})"), std::string::npos);
}

TEST_F(CardsHandlerTest, AnUnreadableStoredListIsKeptAsideNotLost) {
  // The text stops in the middle of an object, so it cannot be parsed.
  PlayerPrefs::SetString("skillLevels", "{\"list\":[{\"id\":0,");
  testing_support::LogCapture log;
  Build();
  EXPECT_TRUE(card(0).IsLocked());
  EXPECT_TRUE(log.Mentions("skillLevels"));
  // Collecting a pack changes the progress again; the raw text must still be there under the
  // second key afterwards.
  BuyAndCollect(10);
  EXPECT_EQ(PlayerPrefs::GetString("skillLevels.unreadable"), "{\"list\":[{\"id\":0,");
}

TEST_F(CardsHandlerTest, APackStillOnShowIsCreditedWhenTheSceneGoesOrAnotherPackIsBought) {
  Build();
  h().BuyCards(10);
  Run(1.0);
  h().BuyCards(5);  // the first pack is credited, not dropped
  int owned = 0;
  for (int id = 0; id < h().cards->CardCount(); ++id) owned += card(id).CardCount();
  EXPECT_EQ(owned, 10);
  // Five cards take about 0.2 + 5 * 0.05 = 0.45 s to come out, so 0.3 s leaves this reveal
  // unfinished.
  Run(0.3);
  engine::SceneManager::LoadImmediately(0);  // the player leaves mid-reveal
  Build();
  // The rebuilt cards are filled from the store: 10 from the first pack and 5 credited as the
  // scene went.
  owned = 0;
  for (int id = 0; id < h().cards->CardCount(); ++id) owned += card(id).CardCount();
  EXPECT_EQ(owned, 15);
}

}  // namespace
