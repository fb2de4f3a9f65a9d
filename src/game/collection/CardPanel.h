#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/collection/Card.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CardsHandler;

// The detail panel of one card: level it up, equip or unequip it. One per menu scene; it
// sits on the panel's own object, which it shows and hides. Animator triggers "show", "hide".
class CardPanel : public engine::Behaviour {
 public:
  // One row of the stat list.
  struct Stat {
    CardStatType type = CardStatType::damage;
    engine::Text* valueText = nullptr;
    engine::GameObject* row = nullptr;

    void Hide();
    // Shows the row with its value when the card has every flag of the row's type.
    void Set(const Card& card);
  };

  static engine::Ref<CardPanel> Instance;
  std::vector<Stat> stats;
  engine::Text* nameText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* levelText = nullptr;
  engine::Image* icon = nullptr;
  std::array<engine::GameObject*, kRarityCount> iconBGs{};
  std::array<engine::GameObject*, kRarityCount> nameBGs{};
  engine::Button* equipButton = nullptr;
  engine::GameObject* unequipButton = nullptr;
  engine::Button* enhanceButton = nullptr;
  engine::Animator* anim = nullptr;
  engine::Text* upgradeCardCountText = nullptr;
  engine::Slider* upgradeCardSlider = nullptr;
  engine::GameObject* upgradeFullHolder = nullptr;
  engine::GameObject* upgradeNormalHolder = nullptr;
  engine::GameObject* upgradeHolder = nullptr;
  engine::ParticleSystem* upgradeFX = nullptr;
  Card* _card = nullptr;
  CardsHandler* _cardsHandler = nullptr;
  bool IsActive = false;

  // The scene's detail panel (inactive ones included), found once and kept.
  static CardPanel* GetInstance();

  // Opens for the card; nothing happens without a card or while an equip waits for a slot.
  void ShowPanel(Card* card, CardsHandler* cardsHandler);
  void UpdateUI();
  // The panel's buttons.
  void Enhance();
  void Equip();
  void Unequip();
  void Close();

  // "0.0": exactly one decimal.
  static std::string OneDecimal(float value);

 private:
  void SetPanelActive(bool value);
  engine::Routine HideRoutine();

  engine::Coroutine panelRoutine_;
};

}  // namespace game
