/*
 * Plays a visit to the menu by queueing pointer taps, at most one per frame. BeginVisit looks up
 * the scene's objects and clears the visit's state; from then on OnFrame waits out the last tap
 * and lets Act pick the next step. That step is mostly read back from what is showing rather than
 * from a stored plan: ready army cards come first, then the collection, then Play. Frames in which
 * Act gets nothing done are counted, and too many in a row drop the goal being tried.
 */
#include "app/MenuPlayer.h"

#include <string>

#include "app/UiTap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "game/collection/CardBehaviour.h"
#include "game/collection/CardPanel.h"
#include "game/collection/CardsHandler.h"
#include "game/menu/CardManager.h"
#include "game/menu/LevelMap.h"

namespace app {

using engine::GameObject;
using engine::InputTime;

namespace {

// A null parent gives null, so lookups can be nested without a check at each level.
GameObject* Child(GameObject* parent, const char* name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// Frames the same wish may go unmet (the element covered, the panel still closing) before the
// bot gives up on that card.
constexpr int kPatienceFrames = 240;

}  // namespace

// The pointers stored here are raw and belong to this scene, so this must run again after each
// load, before OnFrame. The unlock, upgrade, equip and pack totals are not cleared and add up over
// visits.
void MenuPlayer::BeginVisit(engine::Scene& scene) {
  scene_ = &scene;
  cards_ = scene.FindObjectOfType<game::CardManager>(true);
  GameObject* menu = scene.Find("Menu");
  armyTab_ = Child(Child(menu, "BottomBar"), "ArmyTab");
  play_ = Child(menu, "Play");
  // The screen is found by position, as the manager's first child, so putting another child before
  // it would break the visit.
  armyScreen_ = cards_ && cards_->gameObject().transform().childCount() > 0
                    ? &cards_->gameObject().transform().GetChild(0)->gameObject()
                    : nullptr;
  back_ = Child(armyScreen_, "Back");
  closePanel_ = cards_ ? Child(cards_->cardPanel, "Close") : nullptr;
  collectionTab_ = Child(Child(menu, "BottomBar"), "CollectionTab");
  collection_ = scene.FindObjectOfType<game::CardsHandler>(true);
  collectionScreen_ = collection_ && collection_->gameObject().transform().childCount() > 0
                          ? &collection_->gameObject().transform().GetChild(0)->gameObject()
                          : nullptr;
  collectionBack_ = Child(collectionScreen_, "Back");
  pack_ = Child(Child(collectionScreen_, "Offers"), "Offer0");
  skillPanel_ = scene.FindObjectOfType<game::CardPanel>(true);
  // Without a collection or its screen this part counts as done from the start, which keeps
  // ActInCollection from running and dereferencing null.
  collectionDone_ = !collection_ || !collectionScreen_;
  collectionGivenUp_ = false;
  packBought_ = false;
  busyUntil_ = 0;
  sceneFrames_ = 0;
  stuckFrames_ = 0;
  givenUp_.fill(false);
  playPressed_ = false;
}

// Queues a press and a release on the next two frames, then blocks decisions while the menu
// reacts. At frame 100 with 6 settle frames the press is at 101, the release at 102, and Act runs
// again from 108. When there is no point to tap, nothing is queued and false lets the caller's
// patience run down.
bool MenuPlayer::Tap(engine::InputScript& input, GameObject* element, int settleFrames) {
  std::optional<engine::Vector2> p = TapPoint(element);
  if (!p) return false;
  input.Press(InputTime::Frame(frame_ + 1), *p);
  input.Release(InputTime::Frame(frame_ + 2), *p);
  busyUntil_ = frame_ + 2 + settleFrames;
  return true;
}

// Panels 0 to 4 index the soldier cards and 5 to 9 the skill cards, so panel 7 is skillCards[2].
// The same number indexes givenUp_, bigIcons and upgradeButtons.
std::optional<int> MenuPlayer::ReadyCard() const {
  for (int panel = 0; panel < 10; ++panel) {
    const auto& list = panel < 5 ? cards_->soldierCards : cards_->skillCards;
    const size_t i = static_cast<size_t>(panel < 5 ? panel : panel - 5);
    if (i >= list.size() || givenUp_[static_cast<size_t>(panel)]) continue;
    if (list[i].ReadyForOpen || list[i].ReadyForUpgrade) return panel;
  }
  return std::nullopt;
}

void MenuPlayer::OnFrame(engine::InputScript& input) {
  frame_ = engine::Time::frameCount();
  ++sceneFrames_;
  // The menu's components start on its first frame; the transition circle opens after it.
  if (!scene_ || !cards_ || sceneFrames_ < 10 || frame_ < busyUntil_ || playPressed_) return;
  if (Act(input)) {
    stuckFrames_ = 0;
    return;
  }
  // Only frames that reach Act and fail are counted, not those spent settling; one success starts
  // the count again.
  if (++stuckFrames_ < kPatienceFrames) return;
  stuckFrames_ = 0;
  // ReadyCard returns the same card Act was just working on, so the mark lands on the one that is
  // stuck. With no card ready the collection is dropped instead, and once that is done too,
  // waiting for Play simply goes on.
  if (std::optional<int> card = ReadyCard())
    givenUp_[static_cast<size_t>(*card)] = true;
  else if (!collectionDone_)
    collectionGivenUp_ = true;
}

bool MenuPlayer::Act(engine::InputScript& input) {
  const bool screenOpen = armyScreen_ && armyScreen_->activeInHierarchy();
  const bool panelOpen = cards_->cardPanel && cards_->cardPanel->activeInHierarchy();
  if (std::optional<int> card = ReadyCard()) {
    const size_t panel = static_cast<size_t>(*card);
    if (!screenOpen) return Tap(input, armyTab_);
    // The active big icon tells whose details the open panel shows; if it is another card's, the
    // panel is closed first.
    const bool showing = panel < cards_->bigIcons.size() && cards_->bigIcons[panel]->activeSelf();
    if (panelOpen && showing) {
      engine::Button* upgrade = panel < cards_->upgradeButtons.size() ? cards_->upgradeButtons[panel] : nullptr;
      if (!upgrade || !upgrade->interactable()) return false;
      // Level 0 means the button unlocks the card; from level 1 on it upgrades. The totals count
      // taps queued, not results seen.
      const bool locked = *card < 5 ? cards_->soldierCards[panel].UpgradedLevel == 0
                                    : cards_->skillCards[panel - 5].UpgradedLevel == 0;
      if (!Tap(input, &upgrade->gameObject())) return false;
      ++(locked ? unlocks_ : upgrades_);
      return true;
    }
    // One detail panel at a time: its upgrade buttons share one place.
    if (panelOpen) return Tap(input, closePanel_, 20);
    const auto& row = *card < 5 ? cards_->soldierCards[panel] : cards_->skillCards[panel - 5];
    return row.CardButton && Tap(input, &row.CardButton->gameObject());
  }
  // With no card ready, successive calls back out one layer at a time: panel, army screen,
  // collection, and only then Play.
  if (panelOpen) return Tap(input, closePanel_, 20);
  if (screenOpen) return Tap(input, back_);
  if (!collectionDone_) return ActInCollection(input);
  auto* map = scene_->FindObjectOfType<game::LevelMap>();
  if (map && map->isLoad) return false;
  if (!Tap(input, play_)) return false;
  playPressed_ = true;
  return true;
}

std::optional<int> MenuPlayer::FreeSlot() const {
  for (size_t i = 0; i < collection_->equipSlots.size(); ++i)
    if (!collection_->equipSlots[i].IsLocked() && collection_->equipSlots[i].IsEmpty()) return static_cast<int>(i);
  return std::nullopt;
}

game::Card* MenuPlayer::CardToEquip() const {
  // The rarest first, then the highest level: what a player puts on show.
  game::Card* best = nullptr;
  for (const auto& card : collection_->cards->cards) {
    if (card->IsLocked() || card->IsEquipped) continue;
    // Both comparisons are strict, so on a full tie the earlier card stays. The choice is
    // therefore the same on every frame until the cards change, which the panel check in
    // ActInCollection relies on.
    if (!best || card->Rarity() > best->Rarity() || (card->Rarity() == best->Rarity() && card->Level() > best->Level()))
      best = card.get();
  }
  return best;
}

// Checks run from what lies on top down to the screen itself: pack reveal, slot choice, skill
// panel, then tiles.
bool MenuPlayer::ActInCollection(engine::InputScript& input) {
  const bool open = collectionScreen_->activeInHierarchy();
  // A pack's reveal: its COLLECT button shows once every card is out.
  if (collection_->boughtCardPanel && collection_->boughtCardPanel->activeInHierarchy())
    return collection_->boughtCardPanelActive && Tap(input, collection_->boughtCardButton, 20);
  const std::optional<int> slot = FreeSlot();
  if (game::CardsHandler::IsEquipping) {
    GameObject* slots = Child(collectionScreen_, "Slots");
    return slot && Tap(input, Child(slots, ("Slot" + std::to_string(*slot)).c_str()), 20);
  }
  game::Card* card = CardToEquip();
  if (skillPanel_ && skillPanel_->gameObject().activeInHierarchy()) {
    if (!skillPanel_->IsActive) return false;  // still closing
    engine::Button* equip = skillPanel_->equipButton;
    // Equip is pressed only if the panel shows the chosen card; otherwise it is closed so that the
    // right tile can be opened.
    if (!collectionGivenUp_ && slot && card && skillPanel_->_card == card && equip && equip->interactable() &&
        equip->gameObject().activeInHierarchy()) {
      if (!Tap(input, &equip->gameObject(), 20)) return false;
      ++equips_;
      return true;
    }
    return Tap(input, Child(Child(&skillPanel_->gameObject(), "Box"), "Close"), 20);
  }
  // Leaving takes two steps: Back is tapped while the screen is open, and a later call that finds
  // it shut marks the collection done.
  if (collectionGivenUp_ || !slot || (!card && packBought_)) {
    if (open) return Tap(input, collectionBack_);
    collectionDone_ = true;
    return true;
  }
  if (!open) return Tap(input, collectionTab_);
  if (!card) {
    // Nothing owned to put in the open slot: the free pack.
    if (!Tap(input, pack_, 20)) return false;
    packBought_ = true;
    ++packs_;
    return true;
  }
  const auto& tiles = collection_->spawnedCards;
  // A card's ID is its index among the tiles; a negative one turns into a huge size_t and fails
  // the bound check.
  const size_t id = static_cast<size_t>(card->ID());
  return id < tiles.size() && Tap(input, Child(&tiles[id]->gameObject(), "Hit"));
}

}  // namespace app
