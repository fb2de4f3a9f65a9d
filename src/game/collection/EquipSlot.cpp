/*
 * Puts a card into a slot and takes it out, keeping the slot's card, its empty flag and the card's
 * own IsEquipped in step. EquipCard empties an occupied slot first, then remembers the handler, so
 * that UnequipCard can later raise OnEquipmentChanged through it. A locked slot refuses both new
 * cards and shaking.
 */
#include "game/collection/EquipSlot.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collection/CardsHandler.h"

namespace game {

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void ShowLevelHolder(engine::Text* levelText, bool on) {
  if (!levelText) return;
  if (engine::Transform* parent = levelText->transform().parent()) parent->gameObject().SetActive(on);
}
}  // namespace

void EquipSlot::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

// An unlockStage of 3 reads "Unlocks at Stage-4"; locking keeps a card already held.
void EquipSlot::SetLocked(int unlockStage) {
  if (lockedText) lockedText->text = fmt::format("Unlocks at Stage-{}", unlockStage + 1);
  isLocked = unlockStage > 0;
  Show(lockCover, isLocked);
}

void EquipSlot::EquipCard(Card* card, CardsHandler* cardsHandler, bool /*fromStart*/, bool ignoreAnim) {
  if (!card || isLocked) return;
  // Must come before IsEquipped is set below, or equipping the same card again would end with the
  // flag cleared.
  if (!isEmpty) UnequipCard();
  _card = card;
  isEmpty = false;
  card->IsEquipped = true;
  _cardHandler = cardsHandler;
  if (cardsHandler) cardsHandler->OnEquipmentChanged.Invoke();
  if (icon) {
    icon->sprite = card->Icon().sprite;
    // Alpha is forced to 1 because UnequipCard hides the icon by setting it to 0.
    icon->color = engine::Vector4(card->Icon().tint.x, card->Icon().tint.y, card->Icon().tint.z, 1.0f);
  }
  for (engine::GameObject* bg : bgs) Show(bg, false);
  Show(bgs[static_cast<size_t>(card->Rarity())], true);
  if (!ignoreAnim) Trigger("idle");
  ShowLevelHolder(levelText, true);
  UpdateUI();
}

void EquipSlot::UnequipCard() {
  if (_card) _card->IsEquipped = false;
  _card = nullptr;
  isEmpty = true;
  if (icon) icon->color.w = 0.0f;
  for (engine::GameObject* bg : bgs) Show(bg, false);
  if (_cardHandler) _cardHandler->OnEquipmentChanged.Invoke();
  ShowLevelHolder(levelText, false);
}

void EquipSlot::UpdateUI() {
  // Levels count from 0, so level 0 reads "Level 1".
  if (!isEmpty && _card && levelText) levelText->text = fmt::format("Level {}", _card->Level() + 1);
}

void EquipSlot::Shake(bool enable) {
  if (isLocked) return;
  isShaking = enable;
  Trigger(enable ? "shake" : "idle");
}

void EquipSlot::TriggerRemind() { Trigger("reminder"); }

}  // namespace game
