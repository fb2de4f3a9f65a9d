#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "content/ArmyCards.h"
#include "content/SoldierTemplates.h"
#include "support/ContentDir.h"

namespace {

// The number a detail line gives after `label` ("health 200"), or -1 when it gives none.
float NumberAfter(const std::string& line, const std::string& label) {
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(label + " ([0-9]+(\\.[0-9]+)?)"))) return -1.0f;
  return std::stof(m[1].str());
}

// How many bombs a strike's line says it drops ("three bombs"), or -1.
int CountWord(const std::string& line) {
  static const std::array<const char*, 8> kWords = {"one", "two", "three", "four", "five", "six", "seven", "eight"};
  for (size_t i = 0; i < kWords.size(); ++i)
    if (line.find(std::string(": ") + kWords[i] + " ") != std::string::npos) return static_cast<int>(i) + 1;
  return -1;
}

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
    // The battle's detail view says what the card gives in the same numbers.
    const std::string& gives = cards.soldiers[i].gives;
    EXPECT_EQ(NumberAfter(gives, "damage"), kind.damage) << gives;
    EXPECT_EQ(NumberAfter(gives, "health"), kind.health) << gives;
    EXPECT_EQ(NumberAfter(gives, "range"), cards.soldiers[i].range) << gives;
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
    const std::string& gives = cards.skills[i].gives;
    EXPECT_EQ(CountWord(gives), skill["bombCount"].get<int>()) << gives;
    EXPECT_FLOAT_EQ(NumberAfter(gives, "blast radius"), skill["explosion"]["radius"].get<float>()) << gives;
  }
}

}  // namespace
