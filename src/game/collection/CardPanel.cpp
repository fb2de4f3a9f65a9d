/*
 * Shows one card's details and passes the player's upgrade and equip choices on. ShowPanel binds a
 * card and its handler, fills the widgets through UpdateUI and then makes the panel visible.
 * Enhance changes the card itself, while Equip and Unequip go through the handler and close the
 * panel. Showing and hiding share one coroutine slot, so the latest request wins.
 */
#include "game/collection/CardPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/collection/CardsHandler.h"

namespace game {

engine::Ref<CardPanel> CardPanel::Instance;

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

std::string CardPanel::OneDecimal(float value) {
  // Rounded half away from zero, as designers expect 0.25 to read 0.3.
  const double rounded = std::round(static_cast<double>(value) * 10.0) / 10.0;
  // A value such as -0.04 rounds to negative zero, which would print as "-0.0"; the comparison
  // replaces it with plain zero.
  return fmt::format("{:.1f}", rounded == 0.0 ? 0.0 : rounded);
}

void CardPanel::Stat::Hide() { Show(row, false); }

// Leaves the row untouched when the card lacks the stat, so Hide has to run first.
void CardPanel::Stat::Set(const Card& card) {
  if (!HasAll(card.StatType(), type)) return;
  Show(row, true);
  if (!valueText) return;
  switch (type) {
    case CardStatType::damage: valueText->text = OneDecimal(card.Damage()); break;
    case CardStatType::defence: valueText->text = OneDecimal(card.Defence()); break;
    case CardStatType::duration: valueText->text = OneDecimal(card.Duration()); break;
    case CardStatType::speed: valueText->text = OneDecimal(card.Delay()); break;
    case CardStatType::skillDamage: valueText->text = OneDecimal(card.Damage()) + "%"; break;
    // An effect row has no number: it is shown with its text emptied.
    default: valueText->text.clear(); break;
  }
}

CardPanel* CardPanel::GetInstance() {
  // A Ref reads empty once its scene is gone, so a new menu scene finds its own panel.
  if (!Instance) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    Instance = scene ? scene->FindObjectOfType<CardPanel>(true) : nullptr;
  }
  return Instance.get();
}

void CardPanel::ShowPanel(Card* card, CardsHandler* cardsHandler) {
  if (!card || CardsHandler::IsEquipping) return;
  IsActive = true;
  _card = card;
  _cardsHandler = cardsHandler;
  // The widgets are filled before the object is activated, so the previous card is not seen when
  // the panel opens.
  UpdateUI();
  SetPanelActive(true);
}

void CardPanel::UpdateUI() {
  if (!_card) return;
  const Card& card = *_card;
  // All rows are hidden before any is set, or those of the previously shown card would stay
  // visible.
  for (Stat& s : stats) s.Hide();
  for (Stat& s : stats) s.Set(card);
  if (icon) {
    icon->sprite = card.Icon().sprite;
    icon->color = card.Icon().tint;
  }
  // Both arrays have kRarityCount entries, so one index serves both. Everything is cleared here,
  // and the card's own pair is switched on further down.
  for (size_t r = 0; r < iconBGs.size(); ++r) {
    Show(iconBGs[r], false);
    Show(nameBGs[r], false);
  }
  const bool owned = !card.IsLocked();
  if (owned) {
    Show(upgradeHolder, true);
    const int needed = CardsHandler::GetNeededCard(card);
    if (upgradeCardCountText) upgradeCardCountText->text = fmt::format("{}/{}", card.CardCount(), needed);
    if (card.IsReadyToUpgrade()) {
      Show(upgradeNormalHolder, false);
      Show(upgradeFullHolder, true);
    } else {
      Show(upgradeNormalHolder, true);
      Show(upgradeFullHolder, false);
      if (upgradeCardSlider)
        upgradeCardSlider->setValue(static_cast<float>(card.CardCount()) / static_cast<float>(needed));
    }
    // An owned card can be equipped only while the handler reports a free slot; without a handler
    // the button stays disabled.
    if (equipButton) equipButton->setInteractable(_cardsHandler && _cardsHandler->IsThereSpace());
  } else {
    if (equipButton) equipButton->setInteractable(false);
    Show(upgradeHolder, false);
  }
  if (equipButton) equipButton->gameObject().SetActive(!card.IsEquipped);
  Show(unequipButton, card.IsEquipped);
  if (enhanceButton) enhanceButton->setInteractable(card.IsReadyToUpgrade());
  const auto rarity = static_cast<size_t>(card.Rarity());
  Show(iconBGs[rarity], true);
  Show(nameBGs[rarity], true);
  if (nameText) nameText->text = card.Name();
  if (descriptionText) descriptionText->text = card.Description();
  if (levelText) levelText->text = fmt::format("Level {}", card.Level() + 1);
}

void CardPanel::Enhance() {
  if (!_card) return;
  _card->LevelUp();
  if (_cardsHandler) _cardsHandler->UpdateUI();
  if (upgradeFX) upgradeFX->Play();
  // The handler's listeners on this event save the progress, so it must come after LevelUp for the
  // new level to be stored.
  if (_cardsHandler) _cardsHandler->OnEquipmentChanged.Invoke();
  UpdateUI();
}

void CardPanel::Equip() {
  if (_cardsHandler) _cardsHandler->EquipItem(_card);
  SetPanelActive(false);
  IsActive = false;
}

void CardPanel::Unequip() {
  if (_cardsHandler) _cardsHandler->UnequipItem(_card);
  SetPanelActive(false);
  // IsActive drops at once, while the object itself may stay active a little longer for the hide
  // animation.
  IsActive = false;
}

void CardPanel::Close() {
  SetPanelActive(false);
  IsActive = false;
}

void CardPanel::SetPanelActive(bool value) {
  // One slot for the show/hide routine: a show cancels a hide still under way.
  StopCoroutine(panelRoutine_);
  if (value) {
    gameObject().SetActive(true);
    if (anim) anim->SetTrigger("show");
  } else if (gameObject().activeInHierarchy()) {
    // The object stays active until the routine ends, which gives the animation time to play.
    panelRoutine_ = StartCoroutine(HideRoutine());
  } else {
    gameObject().SetActive(false);  // the screen is hidden: nothing to animate
  }
}

engine::Routine CardPanel::HideRoutine() {
  if (anim) anim->SetTrigger("hide");
  co_await engine::WaitForSeconds(0.1);
  // ShowPanel during the wait stops this routine before it gets here, so a reopened panel is not
  // switched off.
  gameObject().SetActive(false);
}

}  // namespace game
