#pragma once
#include <string>
#include <vector>

namespace content {

// The army's ten cards as the menu shows them and as a new player starts with them
// (data/army_cards.json): five soldier cards and five skill cards, by kind index.
struct ArmyCard {
  std::string name;
  std::string explanation;
  std::string shortExplanation;  // the one line of a level-up pick
  std::string detail;            // the detail view's text
  std::string gives;             // the detail view's line on what the card brings to a battle
  int damage = 0, health = 0;  // base values shown for soldier cards
  float range = 0.0f;
  bool alwaysOn = false;  // unlocked from the start
};

struct ArmyCards {
  std::vector<ArmyCard> soldiers, skills;
  ArmyCard money;  // the level-up pick's money card (its short line is rewritten per pick)
};

ArmyCards LoadArmyCards(const std::string& path);

}  // namespace content
