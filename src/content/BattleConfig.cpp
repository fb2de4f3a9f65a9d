#include "content/BattleConfig.h"

#include "content/ArmyCards.h"
#include "engine/core/JsonField.h"

namespace content {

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
  if (c.levelCountOfGame < 2) root["levelCountOfGame"].Fail("expected the build index of the last battle scene (2 or more)");
  c.startingLevel = root["startingLevel"].Integer();
  if (c.startingLevel < 1) root["startingLevel"].Fail("expected a battle level of 1 or more");
  c.levelEndPrizeMoney = root["levelEndPrizeMoney"].Integer();
  if (c.levelEndPrizeMoney < 0) root["levelEndPrizeMoney"].Fail("expected a prize of 0 or more");

  auto fiveOf = [](const engine::JsonField& f) {
    if (f.Size() != 5) f.Fail("expected five entries, one per kind");
  };
  const engine::JsonField prices = root["prices"];
  prices.AllowOnly({"soldier", "skill"});
  fiveOf(prices["soldier"]);
  fiveOf(prices["skill"]);
  c.soldierPrices = prices["soldier"].IntegerList();
  c.skillPrices = prices["skill"].IntegerList();
  for (const auto* list : {&c.soldierPrices, &c.skillPrices})
    for (int p : *list)
      if (p < 0) prices.Fail("expected prices of 0 or more");

  const engine::JsonField texts = root["texts"];
  texts.ExpectObject();
  for (auto it = texts.json().begin(); it != texts.json().end(); ++it) c.texts[it.key()] = texts[it.key()].String();
  c.cards = LoadArmyCards(dir + "/army_cards.json");
  for (const ArmyCard& card : c.cards.soldiers) c.soldierNames.push_back(card.name);
  for (const ArmyCard& card : c.cards.skills) c.skillNames.push_back(card.name);
  return c;
}

}  // namespace content
