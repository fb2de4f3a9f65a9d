#pragma once
#include <array>

#include "game/collection/Card.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CardsHandler;

// One equip slot of the collection screen: a plain record of its screen objects and the
// card it holds. Animator triggers "idle", "shake", "reminder".
class EquipSlot {
 public:
  engine::Image* icon = nullptr;  // fully transparent while empty
  engine::GameObject* lockCover = nullptr;
  engine::Animator* anim = nullptr;
  std::array<engine::GameObject*, kRarityCount> bgs{};
  engine::Text* lockedText = nullptr;  // "Unlocks at Stage-{0}"
  engine::Text* levelText = nullptr;   // "Level {0}"; its parent shows only while a card is in
  bool isLocked = false;
  bool isEmpty = true;
  Card* _card = nullptr;
  CardsHandler* _cardHandler = nullptr;
  bool isShaking = false;

  bool IsLocked() const { return isLocked; }
  bool IsEmpty() const { return isEmpty; }
  // The equipped card's id, -1 when empty.
  int CardID() const { return _card ? _card->_id : -1; }
  // 0 unlocks; a positive value locks the slot and names stage unlockStage + 1.
  void SetLocked(int unlockStage);
  void EquipCard(Card* card, CardsHandler* cardsHandler, bool fromStart, bool ignoreAnim);
  void UnequipCard();
  void UpdateUI();
  void Shake(bool enable);
  void TriggerRemind();
  // The equipped card, null when empty.
  explicit operator Card*() const { return _card; }

 private:
  void Trigger(const char* name);
};

}  // namespace game
