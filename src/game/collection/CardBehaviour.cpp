/*
 * Draws one tile from the card it points to and keeps no copy of the card's progress. SetCard
 * binds the card and refreshes everything; later changes to the card show up only when UpdateUI
 * runs again. For a pack reveal, SetAsBought follows SetCard and strips the tile down.
 */
#include "game/collection/CardBehaviour.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/collection/CardPanel.h"
#include "game/collection/CardsHandler.h"

namespace game {

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void CardBehaviour::SetCard(Card* card, CardsHandler* cardsHandler) {
  _card = card;
  _cardsHandler = cardsHandler;
  UpdateUI();
  SetRareness(card->Rarity());
}

void CardBehaviour::UpdateUI() {
  if (!_card) return;
  SetLocked(_card->IsLocked());
  Show(equippedCover, _card->IsEquipped);
  if (icon) {
    icon->sprite = _card->Icon().sprite;
    icon->color = _card->Icon().tint;
  }
  if (levelText) levelText->text = fmt::format("Level {}", _card->Level() + 1);
  const bool ready = _card->IsReadyToUpgrade();
  Show(readyToUpgrade, ready);
  Show(normalUpgrade, !ready);
  // Every threshold is at least 2, so the division below is defined; 3 of 4 cards fills the bar to
  // 0.75.
  const int needed = CardsHandler::GetNeededCard(*_card);
  if (upgradeText) upgradeText->text = fmt::format("{}/{}", _card->CardCount(), needed);
  if (upgradeSlider)
    upgradeSlider->setValue(static_cast<float>(_card->CardCount()) / static_cast<float>(needed));
}

void CardBehaviour::SetRareness(Rarity rarity) {
  for (engine::GameObject* frame : rarenesses) Show(frame, false);
  Show(rarenesses[static_cast<size_t>(rarity)], true);
}

void CardBehaviour::SetLocked(bool value) {
  Show(lockCover, value);
  Show(upgradeHolder, !value);
}

// Call this after SetCard: any later UpdateUI switches the lock, equipped and upgrade parts back
// according to the card.
void CardBehaviour::SetAsBought() {
  SetLocked(false);
  Show(equippedCover, false);
  if (levelText) levelText->gameObject().SetActive(false);
  // SetLocked(false) has just shown this holder, so it is hidden afterwards.
  Show(upgradeHolder, false);
  for (engine::GameObject* go : hideObjectsWhenItsBought) Show(go, false);
}

void CardBehaviour::AddCard(int amount) {
  if (!_card) return;
  _card->AddCard(amount);
  UpdateUI();
}

void CardBehaviour::OnClicked() {
  if (CardPanel* panel = CardPanel::GetInstance()) panel->ShowPanel(_card, _cardsHandler);
}

}  // namespace game
