/*
 * Turns battle.json into a BattleConfig, checking values as it reads them, so a fault ends the
 * load through Fail with the field it concerns. The card file in the same folder comes last, and
 * the two name lists are copied out of its cards.
 */
#include "content/BattleConfig.h"

#include "content/ArmyCards.h"
#include <fmt/format.h>

#include "content/GameScenes.h"
#include "engine/core/JsonField.h"

namespace content {

// On a miss the result refers to the caller's own key, so it is valid only while that string
// lives; a temporary key must be used up within the same expression.
const std::string& BattleConfig::Text(const std::string& key) const {
  auto it = texts.find(key);
  return it == texts.end() ? key : it->second;
}

BattleConfig LoadBattleConfig(const std::string& dir) {
  const std::string path = dir + "/battle.json";
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  root.AllowOnly({"levelCountOfGame", "startingLevel", "levelEndPrizeMoney", "prices", "texts"});
  BattleConfig c;
  c.levelCountOfGame = root["levelCountOfGame"].Integer();
  if (c.levelCountOfGame < kFirstBattleScene || c.levelCountOfGame >= kFirstBattleScene + kBattleScenes)
    root["levelCountOfGame"].Fail(fmt::format("expected the build index of the last battle scene ({} to {})",
                                              kFirstBattleScene, kFirstBattleScene + kBattleScenes - 1));
  c.startingLevel = root["startingLevel"].IntegerAtLeast(1);
  c.levelEndPrizeMoney = root["levelEndPrizeMoney"].IntegerIn(0, 1000000);

  auto fiveOf = [](const engine::JsonField& f) {
    if (f.Size() != 5) f.Fail("expected five entries, one per kind");
  };
  const engine::JsonField prices = root["prices"];
  prices.AllowOnly({"soldier", "skill"});
  fiveOf(prices["soldier"]);
  fiveOf(prices["skill"]);
  c.soldierPrices = prices["soldier"].IntegerList();
  c.skillPrices = prices["skill"].IntegerList();
  // A bad price is reported against prices as a whole, not against its own entry.
  for (const auto* list : {&c.soldierPrices, &c.skillPrices})
    for (int p : *list)
      if (p < 0 || p > 1000000) prices.Fail("expected prices from 0 to 1000000");

  const engine::JsonField texts = root["texts"];
  texts.ExpectObject();
  for (auto it = texts.json().begin(); it != texts.json().end(); ++it) c.texts[it.key()] = texts[it.key()].String();
  c.cards = LoadArmyCards(dir + "/army_cards.json");
  // The names keep the order of the cards, so index i means the same card in both lists.
  for (const ArmyCard& card : c.cards.soldiers) c.soldierNames.push_back(card.name);
  for (const ArmyCard& card : c.cards.skills) c.skillNames.push_back(card.name);
  return c;
}

}  // namespace content
