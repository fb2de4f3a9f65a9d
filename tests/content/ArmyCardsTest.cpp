#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/ArmyCards.h"
#include "content/SoldierTemplates.h"
#include "support/ContentDir.h"

namespace {

// The army screen shows a card's base values, and the battle fights with its own tables: the
// two must be the same numbers, or a card promises what a soldier does not do.
TEST(ArmyCardsTest, TheCardsShowTheValuesTheBattleFightsWith) {
  const std::string dir = testing_support::ContentDir();
  const content::ArmyCards cards = content::LoadArmyCards(dir + "/army_cards.json");
  const content::SoldierSettings soldiers = content::LoadSoldierSettings(dir + "/soldiers.json");
  ASSERT_EQ(cards.soldiers.size(), soldiers.kinds.size());
  for (size_t i = 0; i < cards.soldiers.size(); ++i) {
    SCOPED_TRACE(cards.soldiers[i].name);
    const auto& kind = soldiers.kinds[i];
    EXPECT_EQ(static_cast<float>(cards.soldiers[i].damage), kind.damage) << "the damage a shot takes from a tower";
    EXPECT_EQ(static_cast<float>(cards.soldiers[i].health), kind.health);
    EXPECT_EQ(cards.soldiers[i].range, kind.range.z * 0.5f) << "how far ahead it shoots: half its range box";
    EXPECT_EQ(cards.soldiers[i].range, static_cast<float>(static_cast<int>(cards.soldiers[i].range)))
        << "the card shows the range as a whole number";
  }
  const nlohmann::json skills = nlohmann::json::parse(std::ifstream(dir + "/skills.json"));
  ASSERT_EQ(cards.skills.size(), skills["skills"].size());
  for (size_t i = 0; i < cards.skills.size(); ++i) {
    SCOPED_TRACE(cards.skills[i].name);
    const auto& skill = skills["skills"][i];
    // The card's range grows by a quarter per level, as the drop area's depth does; a strike
    // whose bombs all fall on one point would not grow at all.
    EXPECT_EQ(skill["drop"], "spread");
    EXPECT_EQ(cards.skills[i].range, skill["area"][1].get<float>());
  }
}

}  // namespace
