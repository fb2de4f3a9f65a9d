#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "game/collection/Card.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CardsHandler;

// One card tile, in the collection grid or in the pack reveal.
class CardBehaviour : public engine::Component {
 public:
  engine::Image* icon = nullptr;
  engine::Text* levelText = nullptr;  // "Level {0}"
  std::array<engine::GameObject*, kRarityCount> rarenesses{};
  engine::GameObject* lockCover = nullptr;
  engine::GameObject* equippedCover = nullptr;
  engine::GameObject* readyToUpgrade = nullptr;
  engine::GameObject* normalUpgrade = nullptr;
  engine::GameObject* upgradeHolder = nullptr;  // count and bar; shown while owned
  std::vector<engine::GameObject*> hideObjectsWhenItsBought;
  engine::Slider* upgradeSlider = nullptr;
  engine::Text* upgradeText = nullptr;  // "{0}/{1}"
  engine::Animator* anim = nullptr;
  Card* _card = nullptr;
  CardsHandler* _cardsHandler = nullptr;

  void SetCard(Card* card, CardsHandler* cardsHandler);
  void UpdateUI();
  void SetRareness(Rarity rarity);
  void SetLocked(bool value);
  // The look of a revealed card: picture and rarity frame only.
  void SetAsBought();
  void AddCard(int amount);
  // The tile's button: opens the detail panel for this card.
  void OnClicked();
  Card::SaveUnit GetSaveUnit() const { return _card->GetSaveUnit(); }
  void Load(std::optional<Card::SaveUnit> unit) { _card->Load(unit); }
};

}  // namespace game
