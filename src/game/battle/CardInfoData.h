#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CardController;

// The detail view: one card tile, filled on demand to describe a soldier kind or a skill.
// HUD buttons call SetCardInfo with the card's index; a tap on the view hides it again.
class CardInfoData : public engine::Behaviour {
 public:
  struct Card {
    std::string title, explanation, shortExplanation;
  };

  std::vector<Card> soldier_Cards;           // by soldier index
  std::vector<Card> skill_Cards;             // by skill index
  CardController* cardController = nullptr;  // the tile it fills; it has no panel, so no reward

  // Card index 0..4 a soldier kind, 5..9 a skill; any other index is ignored.
  void SetCardInfo(int Index);
  void HideCardInfo();
  bool shown() const;
};

}  // namespace game
