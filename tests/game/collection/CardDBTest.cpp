/*
 * Checks loading the card database from JSON. The shipped file must give cards whose ids match
 * their positions, ordered by rarity and complete enough to display. Small broken files must be
 * refused with an error that names the file and the faulty part.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/GameScenes.h"
#include "engine/core/DataError.h"
#include "game/collection/CardDB.h"
#include "game/collection/CardsHandler.h"
#include "support/TempDir.h"

namespace {

using game::CardDB;

TEST(CardDBTest, TheShippedCardsAreOrderedCommonFirstWithTheValuesTheirPanelsShow) {
  auto db = CardDB::Load(content::DefaultContentDir() + "/skill_cards.json");
  ASSERT_GE(db->CardCount(), 10);
  int lastRarity = 0;
  for (int id = 0; id < db->CardCount(); ++id) {
    const game::Card& c = *db->GetCard(id);
    EXPECT_EQ(c.ID(), id);
    EXPECT_GE(static_cast<int>(c.Rarity()), lastRarity) << c.Name();
    lastRarity = static_cast<int>(c.Rarity());
    EXPECT_FALSE(c.Name().empty());
    EXPECT_FALSE(c.Description().empty());
    EXPECT_FALSE(c.Icon().sprite.empty());
    // The card file carries no player progress, so a freshly loaded card has neither copies nor
    // levels.
    EXPECT_TRUE(c.IsLocked());
    game::CardsHandler::GetNeededCard(c);  // every rarity is a known one
  }
  // Since rarity never drops along the list, the last card shows that the order reaches Legendary.
  EXPECT_EQ(lastRarity, static_cast<int>(game::Rarity::Legendary));
}

TEST(CardDBTest, BadCardsAreRejectedNamingTheFileAndField) {
  // Used as the valid first entry in the case where the second card lacks its icon, so the error
  // has to point at cards[1] and not simply at the first card.
  const char* good = R"({"id":0,"rarity":"Common","stats":["damage"],"name":"A","description":"d","damage":[1],"icon":"x"})";
  struct Case {
    std::string cards;
    const char* mentions;
  } cases[] = {
      {"[]", "cards"},
      {R"([{"id":1,"rarity":"Common","stats":["damage"],"name":"A","description":"d","damage":[1],"icon":"x"}])", "cards[0].id"},
      {R"([{"id":0,"rarity":"Mythic","stats":["damage"],"name":"A","description":"d","damage":[1],"icon":"x"}])", "Mythic"},
      {R"([{"id":0,"rarity":"Common","stats":["luck"],"name":"A","description":"d","icon":"x"}])", "cards[0].stats[0]"},
      {R"([{"id":0,"rarity":"Common","stats":["damage"],"name":"A","description":"d","icon":"x"}])", "no \"damage\""},
      {R"([{"id":0,"rarity":"Common","stats":["speed"],"name":"A","description":"d","delay":-1,"icon":"x"}])", "cards[0].delay"},
      {std::string("[") + good + R"(,{"id":1,"rarity":"Rare","stats":["effect"],"name":"B","description":"d"}])", "cards[1].icon"},
      {R"([{"id":0,"rarity":"Common","stats":["effect"],"name":"A","description":"d","icon":"x","colour":1}])", "cards[0].colour"},
  };
  testing_support::TempDir dir;
  const std::string file = (dir / "skill_cards.json").string();
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. Opening it again for the next case replaces the old content.
    std::ofstream(file) << R"({"cards":)" << c.cards << "}";
    try {
      CardDB::Load(file);
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.cards;
    } catch (const engine::DataError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("skill_cards.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

}  // namespace
