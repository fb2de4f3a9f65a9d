#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/ArmyCards.h"

namespace content {

// The values of a battle scene that do not depend on the battlefield (data/battle.json).
struct BattleConfig {
  int levelCountOfGame = 9;
  int startingLevel = 1;
  int levelEndPrizeMoney = 100;
  std::vector<int> soldierPrices, skillPrices;  // five each
  std::vector<std::string> soldierNames, skillNames;  // from the army cards
  ArmyCards cards;
  std::map<std::string, std::string> texts;

  // The text for a key; the key itself when the file does not have it.
  const std::string& Text(const std::string& key) const;
};

// Reads <dir>/battle.json and the card names of <dir>/army_cards.json.
BattleConfig LoadBattleConfig(const std::string& dir);

}  // namespace content
