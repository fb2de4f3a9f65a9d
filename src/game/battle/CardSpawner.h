#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
struct Template;
}  // namespace engine

namespace game {

class InGameUI;
class SpawnManager;

// The level-up pick: three cards (a free soldier of an unlocked kind, a free use of an
// unlocked skill, and money that grows with the battle level); the first one pressed is
// granted a second later and the panel closes.
class CardSpawner : public engine::Behaviour {
 public:
  struct Card {
    std::string title, explanation, shortExplanation;
  };
  // Card indices: 0..4 soldier kinds, 5..9 skills (skill + 5), 10 the money card.
  static constexpr int kMoneyCard = 10;

  std::vector<Card> soldier_Cards;
  std::vector<Card> skill_Cards;
  Card money_Card;
  engine::Transform* cardParent = nullptr;  // the panel's second child
  const engine::Template* cardTemplate = nullptr;
  InGameUI* gameUI = nullptr;
  SpawnManager* spawn_Manager = nullptr;
  CardSpawner* currentSpawner = nullptr;
  int giftMoney = 0;
  bool gotComponents = false;

  void Start() override;
  void GetComponents();
  void SpawnCards();
  engine::Routine ClickedCard(int Index);
  void ClosePanel();
  void GiftMoneyCalculate();

 private:
  // A uniformly drawn unlocked kind, or -1 when none is unlocked.
  int DrawUnlocked(bool soldiers) const;
  void CreateTile(int index, const Card& card);
};

}  // namespace game
