// The equip half of CardsHandler: the wait for a slot tap and the slots' rules.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/collection/CardPanel.h"
#include "game/collection/CardsHandler.h"

namespace game {

// Hides the card holder and starts a wait that ends in EquippedItemSlot or InterruptEquipping;
// equippedCard carries the choice over to the routine.
void CardsHandler::EquipItem(Card* card) {
  // Nothing to place, or nowhere to place it: a wait for a slot tap would never end.
  if (!card || card->IsLocked() || !IsThereSpace()) return;
  equippedCard = card;
  if (holder) holder->SetActive(false);
  // An earlier wait is dropped first, otherwise two routines would resume on the same tap and both
  // place the card.
  StopCoroutine(equipRoutine_);
  equipRoutine_ = StartCoroutine(EquipRoutine());
}

// Waits until IsEquipping falls, then places equippedCard in equippedSlotIndex. An interrupt
// leaves the card null, so placement is skipped but the screen is still restored.
engine::Routine CardsHandler::EquipRoutine() {
  IsEquipping = true;
  if (equippingCardImage && equippedCard) {
    equippingCardImage->sprite = equippedCard->Icon().sprite;
    equippingCardImage->color = equippedCard->Icon().tint;
  }
  if (equippingCardHolder) equippingCardHolder->SetActive(true);
  for (EquipSlot& slot : equipSlots) slot.Shake(true);
  co_await engine::WaitWhile([] { return IsEquipping; });
  for (EquipSlot& slot : equipSlots) slot.Shake(false);
  if (equippedCard && equippedSlotIndex >= 0 && equippedSlotIndex < static_cast<int>(equipSlots.size())) {
    // A card sits in one slot only: moving it empties the slot it was in.
    for (size_t i = 0; i < equipSlots.size(); ++i)
      if (static_cast<int>(i) != equippedSlotIndex && Card::Same(static_cast<Card*>(equipSlots[i]), equippedCard))
        equipSlots[i].UnequipCard();
    // Placing comes after the old slot is emptied: UnequipCard clears the card's IsEquipped and
    // EquipCard sets it, so the other order could leave a moved card marked unequipped.
    equipSlots[static_cast<size_t>(equippedSlotIndex)].EquipCard(equippedCard, this, false, false);
  }
  OnEquipmentChanged.Invoke();
  if (holder) holder->SetActive(true);
  if (equippingCardHolder) equippingCardHolder->SetActive(false);
}

// With no equip waiting, a tap opens the slot's details; otherwise it picks the target. A locked
// slot is ignored and the wait goes on.
void CardsHandler::EquippedItemSlot(int i) {
  if (i < 0 || i >= static_cast<int>(equipSlots.size())) return;
  if (equipSlots[static_cast<size_t>(i)].IsLocked()) return;
  if (!IsEquipping) {
    SlotButton(i);
    return;
  }
  equippedSlotIndex = i;
  IsEquipping = false;
}

void CardsHandler::SlotButton(int index) {
  if (index < 0 || index >= static_cast<int>(equipSlots.size())) return;
  if (CardPanel* panel = CardPanel::GetInstance())
    panel->ShowPanel(static_cast<Card*>(equipSlots[static_cast<size_t>(index)]), this);
}

void CardsHandler::InterruptEquipping() {
  equippedCard = nullptr;
  IsEquipping = false;
}

void CardsHandler::UnequipItem(Card* card) {
  if (!card) return;
  for (EquipSlot& slot : equipSlots)
    if (Card::Same(static_cast<Card*>(slot), card)) {
      slot.UnequipCard();
      break;
    }
  // Raised even when no slot held the card.
  OnEquipmentChanged.Invoke();
}

// Occupied slots count too, because EquipCard replaces the card they hold.
bool CardsHandler::IsThereSpace() const {
  for (const EquipSlot& slot : equipSlots)
    if (!slot.IsLocked()) return true;
  return false;
}

// Needs both an open empty slot and an unlocked card that is not equipped.
bool CardsHandler::IsRemindable() const {
  for (const EquipSlot& slot : equipSlots) {
    if (!slot.IsEmpty() || slot.IsLocked()) continue;
    for (const auto& card : cards->cards)
      if (!card->IsLocked() && !card->IsEquipped) return true;
  }
  return false;
}

void CardsHandler::TriggerSlotRemind() {
  for (EquipSlot& slot : equipSlots)
    if (slot.IsEmpty()) {
      slot.TriggerRemind();
      return;
    }
}

}  // namespace game
