/*
 * Checks a card's life from locked to top level, the per-rarity tables of copies needed, per-level
 * stats, save data, cloning and lookup by index. Cards are mostly built by setting their fields
 * directly, so a test can start from any level and count. AddCard, LevelUp and Load then change
 * that state, and CardsHandler supplies the thresholds they are measured against.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/collection/Card.h"
#include "game/collection/CardDB.h"
#include "game/collection/CardsHandler.h"

namespace {

using game::Card;
using game::CardsHandler;
using game::Rarity;

Card MakeCard(Rarity rarity, int level, int count) {
  Card c;
  c._rarity = rarity;
  c._level = level;
  c._cardCount = count;
  return c;
}

// A level 0 Common card needs two copies: the first unlocks it, the second makes it ready, and
// levelling up spends both.
TEST(CardTest, ANewCardIsLockedThenOwnedThenReadyThenLevelled) {
  Card c = MakeCard(Rarity::Common, 0, 0);
  EXPECT_TRUE(c.IsLocked());
  c.AddCard(1);
  EXPECT_FALSE(c.IsLocked());
  EXPECT_FALSE(c.IsReadyToUpgrade());
  c.AddCard(1);
  EXPECT_TRUE(c.IsReadyToUpgrade());
  c.LevelUp();
  EXPECT_EQ(c.Level(), 1);
  EXPECT_EQ(c.CardCount(), 0);
  EXPECT_FALSE(c.IsLocked());  // level 1 with no cards is still owned
}

// Common at level 3 with 25 copies needs 20, so it reaches level 4 with 5 left. Epic with 100
// copies and a need of 20 still gains a single level and keeps 80. Uncommon with 49 of 50 stays as
// it is.
TEST(CardTest, LevelUpSpendsTheRarityThresholdOnceAndCarriesTheSurplus) {
  struct Case {
    Rarity rarity;
    int level, count;
    int needed;  // before the level-up
    int levelAfter, countAfter;
  } cases[] = {
      {Rarity::Common, 3, 25, 20, 4, 5},        {Rarity::Rare, 4, 40, 40, 5, 0},
      {Rarity::Uncommon, 4, 49, 50, 4, 49},     {Rarity::Epic, 4, 100, 20, 5, 80},
      {Rarity::Legendary, 12, 1000, 1000, 13, 0}, {Rarity::Common, 13, 8000, 8000, 14, 0},
      // The top level: nothing changes, and the level-13 entry still answers.
      {Rarity::Common, 14, 99999, 8000, 14, 99999}, {Rarity::Epic, 14, 10, 1500, 14, 10},
  };
  for (const Case& k : cases) {
    Card c = MakeCard(k.rarity, k.level, k.count);
    SCOPED_TRACE(testing::Message() << "rarity " << static_cast<int>(k.rarity) << " level " << k.level);
    EXPECT_EQ(CardsHandler::GetNeededCard(c), k.needed);
    // Readiness compares counts alone. At level 14 a Common card with 99999 copies still reads as
    // ready, although LevelUp leaves it unchanged.
    EXPECT_EQ(c.IsReadyToUpgrade(), k.count >= k.needed);
    EXPECT_EQ(CardsHandler::IsCardMaxedOut(c), k.level > 13);
    c.LevelUp();
    EXPECT_EQ(c.Level(), k.levelAfter);
    EXPECT_EQ(c.CardCount(), k.countAfter);
  }
}

TEST(CardTest, EpicAndLegendaryShareValuesInTheirOwnTables) {
  EXPECT_EQ(CardsHandler::epicNeededCardCount, CardsHandler::legendaryNeededCardCount);
  // The addresses must differ: the two tables hold equal numbers but are separate objects.
  EXPECT_NE(&CardsHandler::epicNeededCardCount, &CardsHandler::legendaryNeededCardCount);
}

TEST(CardTest, AnUnknownRarityIsAnErrorNamingIt) {
  Card c = MakeCard(static_cast<Rarity>(7), 0, 0);
  try {
    CardsHandler::GetNeededCard(c);
    FAIL() << "expected an error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("rarity 7"), std::string::npos) << e.what();
  }
}

TEST(CardTest, PerLevelValuesHoldTheirLastEntryAndReadZeroWhenEmpty) {
  Card c;
  c._damage = std::make_shared<const std::vector<float>>(std::vector<float>{1.0f, 2.0f, 3.5f});
  // The levels past the end, 3 and 4, repeat the last of the three entries, 3.5.
  const float expected[] = {1.0f, 2.0f, 3.5f, 3.5f, 3.5f};
  for (int level = 0; level < 5; ++level) {
    c._level = level;
    EXPECT_FLOAT_EQ(c.Damage(), expected[level]) << level;
    EXPECT_FLOAT_EQ(c.Defence(), 0.0f);
  }
}

TEST(CardTest, LoadTakesTheUnitOrResetsAndTheSaveUnitMirrorsIt) {
  Card c = MakeCard(Rarity::Rare, 3, 9);
  c._id = 4;
  // SaveUnit takes id, count, level, whereas MakeCard takes level before count; hence 9 and 3
  // appear in the other order here.
  EXPECT_EQ(c.GetSaveUnit(), Card::SaveUnit(4, 9, 3));
  c.Load(Card::SaveUnit(99, 7, 2));  // the unit's id is the caller's business
  EXPECT_EQ(c.Level(), 2);
  EXPECT_EQ(c.CardCount(), 7);
  c.Load(std::nullopt);
  EXPECT_TRUE(c.IsLocked());
  int count = -1, level = -1;
  Card::SaveUnit(1, 5, 6).Deconstruct(count, level);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(level, 6);
  // ordered_json keeps keys in insertion order, so the exact text can be compared.
  EXPECT_EQ(nlohmann::ordered_json(Card::SaveUnit(3, 7, 1)).dump(), R"({"id":3,"count":7,"level":1})");
}

TEST(CardTest, ClonesShareStatsButNotTheEquipAndCardsCompareById) {
  Card c = MakeCard(Rarity::Epic, 5, 3);
  c._id = 2;
  c.IsEquipped = true;
  auto copy = c.Clone();
  EXPECT_FALSE(copy->IsEquipped);
  EXPECT_EQ(copy->Level(), 5);
  // The clone points at the same stat table instead of copying it; the table is const, so neither
  // card can change it for the other.
  EXPECT_EQ(copy->_damage.get(), c._damage.get());
  // This constructor takes the state from `c`, including its id and count, but uses the stats
  // passed in.
  Card other(c, {9.0f}, {}, {}, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(other.Damage(), 9.0f);
  EXPECT_EQ(other.CardCount(), 3);
  EXPECT_TRUE(other == c);
  other._id = 3;
  EXPECT_FALSE(other == c);
  EXPECT_TRUE(Card::Same(nullptr, nullptr));
  EXPECT_FALSE(Card::Same(&c, nullptr));
  EXPECT_TRUE(Card::Same(&c, copy.get()));
}

TEST(CardTest, TheDatabaseAnswersNoCardOutsideItsRange) {
  game::CardDB db;
  db.cards.push_back(std::make_unique<Card>());
  db.cards.push_back(std::make_unique<Card>());
  EXPECT_EQ(db.GetCard(-1), nullptr);
  EXPECT_EQ(db.GetCard(db.CardCount()), nullptr);
  // Both cards are default-made, so comparing addresses proves that the lookup goes by position.
  EXPECT_EQ(db.GetCard(1), db.cards[1].get());
  db.SetCard(5, std::make_unique<Card>());  // ignored
  EXPECT_EQ(db.CardCount(), 2);
}

}  // namespace
