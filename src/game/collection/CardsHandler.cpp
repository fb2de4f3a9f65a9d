/*
 * Runs the collection screen: it spawns a tile per card, restores and saves progress and equipped
 * slots, and handles card packs. Start creates the tiles before Load, because saved entries are
 * applied to tiles by position. A purchase goes through BuyCards to RevealRoutine, which draws the
 * whole pack up front, shows it tile by tile and then credits it with CreditPack. Until then the
 * pack sits in pendingPack_ with packPending_ set, so a new purchase or the end of the screen can
 * still credit it.
 */
#include "game/collection/CardsHandler.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/collection/CardBehaviour.h"
#include "game/collection/InfoPanel.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/SerializedList.h"

namespace game {

// In these five tables the card's level is the index: entry 0 is what a level 0 card spends to
// reach level 1.
const std::array<int, 14> CardsHandler::commonNeededCardCount = {2,   4,   10,  20,   50,   100,  200,
                                                                 400, 800, 1000, 1500, 3000, 5000, 8000};
const std::array<int, 14> CardsHandler::uncommonNeededCardCount = {2,   4,   10,  20,   50,   100,  200,
                                                                   400, 500, 750, 1250, 2000, 3000, 4000};
const std::array<int, 14> CardsHandler::rareNeededCardCount = {2,   4,   10,  20,  40,   50,   100,
                                                               200, 350, 500, 750, 1100, 1500, 2000};
const std::array<int, 14> CardsHandler::epicNeededCardCount = {2,   4,   6,   10,  20,  40,   70,
                                                               100, 300, 500, 650, 800, 1000, 1500};
const std::array<int, 14> CardsHandler::legendaryNeededCardCount = {2,   4,   6,   10,  20,  40,   70,
                                                                    100, 300, 500, 650, 800, 1000, 1500};
// Indexed by boughtCardLevel. Its 11 entries cover levels 0 to 10, so level 11 is the maximum.
const std::array<int, 11> CardsHandler::buyUpgradeNeededCardCount = {50,   100,  200,  500,  900,  1300,
                                                                      1800, 3000, 5000, 7500, 10000};

// Shared by all instances and outlives the scene, hence the resets in Awake and OnDestroy. While
// it is true, CardPanel does not open.
bool CardsHandler::IsEquipping = false;

int CardsHandler::GetNeededCard(const Card& card) {
  const std::array<int, 14>* table = nullptr;
  switch (card.Rarity()) {
    case Rarity::Common: table = &commonNeededCardCount; break;
    case Rarity::Uncommon: table = &uncommonNeededCardCount; break;
    case Rarity::Rare: table = &rareNeededCardCount; break;
    case Rarity::Epic: table = &epicNeededCardCount; break;
    case Rarity::Legendary: table = &legendaryNeededCardCount; break;
    default:
      throw std::out_of_range(fmt::format("card {} has rarity {}, not one of 0..4", card.ID(),
                                          static_cast<int>(card.Rarity())));
  }
  // Levels are never negative in play; the lower bound only keeps a bad value from reading
  // outside the table.
  return (*table)[static_cast<size_t>(std::clamp(card.Level(), 0, 13))];
}

void CardsHandler::Awake() {
  SyncRemote();
  // Class-level: a new menu scene never inherits a wait from the last one.
  IsEquipping = false;
}

void CardsHandler::Start() {
  for (int id = 0; id < cards->CardCount(); ++id) {
    engine::GameObject& tile = scene().Instantiate(*tileTemplate, &holder->transform());
    auto* view = tile.GetComponentInChildren<CardBehaviour>(true);
    view->SetCard(cards->GetCard(id), this);
    // Tiles are added in id order, so spawnedCards[id] is the tile of card id; Load, Save and
    // AddCard depend on that.
    spawnedCards.push_back(view);
  }
  Load();
  // After loading the saved equips, so a slot that holds a card is never emptied by its lock.
  ApplySlotLocks();
  // The listeners are added after loading, so nothing done while restoring the slots can trigger a
  // save through them.
  OnEquipmentChanged.AddListener([this] { UpdateUI(); });
  OnEquipmentChanged.AddListener([this] { Save(); });
  UpdateUI();
}

void CardsHandler::OnDestroy() {
  // The scene is going (or the screen with it) while a pack is still on show: credit it.
  if (packPending_) {
    // Credits the cards directly instead of through CreditPack, so no tile, panel or listener is
    // touched during teardown. The bought-card counter can be left alone, since Save does not
    // store it.
    for (Card* card : pendingPack_) card->AddCard(1);
    packPending_ = false;
    Save();
  }
  IsEquipping = false;
}

void CardsHandler::ApplySlotLocks() {
  const int stage = SaveLoadManager::GetFakeLevel();
  for (size_t i = 0; i < equipSlots.size(); ++i) {
    // A slot without an entry opens at stage 1. For a slot that opens at stage 8, stage 7 passes 7
    // to SetLocked and stage 8 passes 0.
    const int opensAt = i < slotUnlockStages.size() ? slotUnlockStages[i] : 1;
    equipSlots[i].SetLocked(stage >= opensAt ? 0 : opensAt - 1);
  }
}

void CardsHandler::Save() {
  if (!loaded_) return;  // never write over stored progress that was not read
  SerializedList<Card::SaveUnit> units;
  for (size_t i = 0; i < spawnedCards.size(); ++i) units.Add(cards->GetCard(static_cast<int>(i))->GetSaveUnit());
  // Entries past the end of the database are written back after the known cards, so they keep
  // their positions and survive a save.
  for (const Card::SaveUnit& u : unitsBeyondDatabase_) units.Add(u);
  units.Save(kSkillLevelsKey);
  SerializedList<int> equipped;
  for (const EquipSlot& slot : equipSlots) equipped.Add(slot.CardID());
  equipped.Save(kEquippedSkillsKey);
}

namespace {

// A stored level or count outside what play can produce reads as the nearest one that is.
Card::SaveUnit Sane(Card::SaveUnit u, int index) {
  Card::SaveUnit fixed(u.id, std::max(u.count, 0), std::clamp(u.level, 0, CardsHandler::kMaxCardLevel));
  if (!(fixed == u))
    engine::Log::Warning(fmt::format("stored list \"{}\" element {} holds count {} and level {}; read as {} and {}",
                                     CardsHandler::kSkillLevelsKey, index, u.count, u.level, fixed.count,
                                     fixed.level));
  return fixed;
}

}  // namespace

void CardsHandler::Load() {
  SerializedList<Card::SaveUnit> levels;
  levels.Load(kSkillLevelsKey);
  // Cleared first, or loading twice would store the extra entries twice.
  unitsBeyondDatabase_.clear();
  if (levels.Count() > 0) {
    for (int i = 0; i < levels.Count(); ++i) {
      if (i < static_cast<int>(spawnedCards.size()))
        spawnedCards[static_cast<size_t>(i)]->Load(Sane(levels[i], i));
      else
        unitsBeyondDatabase_.push_back(levels[i]);
    }
  } else {
    // Nothing is stored yet, so every card starts at level 0 with no cards.
    for (CardBehaviour* tile : spawnedCards) tile->Load(std::nullopt);
  }
  boughtCardCounter = 0;
  boughtCardLevel = 0;
  boughtCardPosition = 0.0f;

  SerializedList<int> equipped;
  equipped.Load(kEquippedSkillsKey);
  for (int i = 0; i < static_cast<int>(equipSlots.size()); ++i) {
    EquipSlot& slot = equipSlots[static_cast<size_t>(i)];
    // A slot beyond the end of the stored list counts as empty, just like a stored -1.
    const int id = i < equipped.Count() ? equipped[i] : -1;
    if (id == -1) {
      slot.UnequipCard();
      continue;
    }
    Card* card = cards->GetCard(id);
    // A card stays in one slot: a repeated id leaves the later slot as it was.
    if (card && card->IsEquipped && !Card::Same(static_cast<Card*>(slot), card)) continue;
    slot.EquipCard(card, this, false, false);
  }
  watchedRewardedCount = 0;
  // Set last, so a Save reached while the slots are still being restored returns without writing
  // half-loaded progress.
  loaded_ = true;
}

int CardsHandler::NeededBoughtCards() const {
  const int last = static_cast<int>(buyUpgradeNeededCardCount.size()) - 1;
  // The clamp keeps the index valid at the maximum level, where the last threshold is returned.
  return buyUpgradeNeededCardCount[static_cast<size_t>(std::clamp(boughtCardLevel, 0, last))];
}

bool CardsHandler::IsBoughtLevelMaxed() const {
  return boughtCardLevel >= static_cast<int>(buyUpgradeNeededCardCount.size());
}

std::string CardsHandler::BoughtCounterText(int counter, const char* format) const {
  if (IsBoughtLevelMaxed()) return "MAX";
  // The pattern arrives as an argument, so fmt::runtime is needed to skip the compile-time format
  // check.
  return fmt::format(fmt::runtime(format), counter, NeededBoughtCards());
}

void CardsHandler::UpdateUI() {
  for (CardBehaviour* tile : spawnedCards) tile->UpdateUI();
  for (EquipSlot& slot : equipSlots) slot.UpdateUI();
  if (levelText) levelText->text = fmt::format("Level {}", boughtCardLevel + 1);
  if (boughtCardCounterText) boughtCardCounterText->text = BoughtCounterText(boughtCardCounter, "{}/{}");
  if (boughtCardCounterSlider)
    boughtCardCounterSlider->setValue(
        IsBoughtLevelMaxed() ? 1.0f : static_cast<float>(boughtCardCounter) / static_cast<float>(NeededBoughtCards()));
  if (rewardedButtonText && !adRewards.empty())
    rewardedButtonText->text = fmt::format(
        "Buy x{}", adRewards[static_cast<size_t>(std::min<int>(watchedRewardedCount, static_cast<int>(adRewards.size()) - 1))]);
}

void CardsHandler::Purchase(int id) { BuyCards(id == 0 ? 10 : 35); }

void CardsHandler::BuyRewarded() {
  if (adRewards.empty()) return;
  // Past the end of the list the last reward repeats: with two entries, the third purchase gets
  // the second size again. The size is read before the count goes up, and UpdateUI then labels the
  // button with the next one.
  const int size = adRewards[static_cast<size_t>(std::min<int>(watchedRewardedCount, static_cast<int>(adRewards.size()) - 1))];
  ++watchedRewardedCount;
  BuyCards(size);
  UpdateUI();
}

void CardsHandler::BuyCards(int count) {
  if (count <= 0) return;
  // A pack still on show is credited before the next one replaces it.
  FinishPendingReveal();
  // Even with no pack pending, the previous routine may be in its closing wait, and it would
  // switch the panel off under the new pack.
  StopCoroutine(revealRoutine_);
  revealRoutine_ = StartCoroutine(RevealRoutine(count));
  // RevealRoutine reads the counter before its first wait and expects the value without this pack,
  // so the addition must stay after the start.
  boughtCardCounter += count;
}

void CardsHandler::FinishPendingReveal() {
  if (!packPending_) return;
  // Stopped before crediting, so the routine cannot reach its own CreditPack and add the pack
  // again.
  StopCoroutine(revealRoutine_);
  CreditPack();
  if (cardBuyAnim) cardBuyAnim->SetTrigger("hide");
  if (boughtCardPanel) boughtCardPanel->SetActive(false);
}

void CardsHandler::CreditPack() {
  // The pack is taken out and the flag cleared before any listener runs, so nothing called from
  // here can credit it a second time.
  std::vector<Card*> pack = std::move(pendingPack_);
  pendingPack_.clear();
  packPending_ = false;
  boughtCardPanelActive = false;
  // Levels up before AddCard, whose refresh then shows the new level and counter.
  if (!IsBoughtLevelMaxed() && boughtCardCounter >= NeededBoughtCards()) UpdateLevel();
  AddCard(pack);
}

void CardsHandler::AddCard(const std::vector<Card*>& pack) {
  for (Card* card : pack) {
    if (!card) continue;
    const auto at = static_cast<size_t>(card->ID());
    // Going through the tile also redraws it; a card without a tile only has its count raised.
    if (at < spawnedCards.size())
      spawnedCards[at]->AddCard(1);
    else
      card->AddCard(1);
  }
  OnEquipmentChanged.Invoke();
  UpdateUI();
}

void CardsHandler::UpdateLevel() {
  if (IsBoughtLevelMaxed()) return;
  // The cost depends on the level, so it is subtracted before the level rises: 60 bought cards at
  // level 0 pay 50 and leave 10 at level 1.
  boughtCardCounter -= NeededBoughtCards();
  ++boughtCardLevel;
  const float steps = static_cast<float>(buyUpgradeNeededCardCount.size());
  // Moves the centre of the random draw along the list: level 1 gives one eleventh of
  // maxBoughtCardPosition, level 11 all of it.
  boughtCardPosition = maxBoughtCardPosition * std::clamp(static_cast<float>(boughtCardLevel) / steps, 0.0f, 1.0f);
  // Going from level 0 to 1 passes 1 and 2, the numbers the player sees, because levels are
  // displayed one higher than stored.
  if (InfoPanel* info = InfoPanel::GetInstance()) info->ShowPanel(1, boughtCardLevel, boughtCardLevel + 1);
}

float CardsHandler::CardPosition(int countForward) const {
  if (IsBoughtLevelMaxed()) return 1.0f;
  // Not capped: at level 0 with 40 counted, a pack of 35 gives 75 / 50 = 1.5.
  return static_cast<float>(countForward + boughtCardCounter) / static_cast<float>(NeededBoughtCards());
}

int CardsHandler::GetRandomCardIndex() const {
  const float u = engine::Random::Range(-1.0f, 1.0f);
  const float c = randomCurve.Evaluate(u);
  const int n = cards->CardCount();
  // The curve value shifts the draw around the current position. With 20 cards, position 0.5 and
  // an offset of 0.25, x is 15 and card 15 is drawn; results outside the list clamp to the first
  // or last card.
  const float x = (boughtCardPosition + c * randomRange) * static_cast<float>(n);
  return static_cast<int>(std::clamp(x, 0.0f, static_cast<float>(n - 1)));
}

engine::Routine CardsHandler::RevealRoutine(int count) {
  boughtCardPanelActive = true;
  // The panel starts from the values the collection screen shows, which do not include this pack
  // yet.
  if (boughtCardPanelSlider && boughtCardCounterSlider) boughtCardPanelSlider->setValue(boughtCardCounterSlider->value());
  if (boughtCardPanelText && boughtCardCounterText) boughtCardPanelText->text = boughtCardCounterText->text;
  if (boughtCardLevelText && levelText) boughtCardLevelText->text = levelText->text;
  if (boughtCardPanel) boughtCardPanel->SetActive(true);
  // The tiles of the last reveal leave the holder now; their objects go at the frame's end.
  engine::Transform& tiles = boughtCardHolder->transform();
  while (tiles.childCount() > 0) {
    engine::GameObject& old = tiles.GetChild(tiles.childCount() - 1)->gameObject();
    // Detaching is what lowers childCount; with the destruction deferred, the loop would not end
    // without it.
    old.transform().SetParent(nullptr, false);
    scene().Destroy(old);
  }
  if (cardBuyAnim) cardBuyAnim->SetTrigger("show");
  const float newPosition = CardPosition(count);
  const float oldPosition = boughtCardPanelSlider ? boughtCardPanelSlider->value() : 0.0f;
  const int start = boughtCardCounter;
  if (boughtCardButton) boughtCardButton->SetActive(false);
  pendingPack_.clear();
  // The whole pack is drawn before the first wait, so it can be credited in full even if the
  // reveal is cut short.
  for (int k = 0; k < count; ++k) pendingPack_.push_back(cards->GetCard(GetRandomCardIndex()));
  packPending_ = true;
  co_await engine::WaitForSeconds(0.1);

  for (int k = 0; k < count; ++k) {
    engine::GameObject& tile = scene().Instantiate(*tileTemplate, &tiles);
    auto* view = tile.GetComponentInChildren<CardBehaviour>(true);
    view->SetCard(pendingPack_[static_cast<size_t>(k)], this);
    view->SetAsBought();
    const float t = std::clamp(static_cast<float>(k) / static_cast<float>(count), 0.0f, 1.0f);
    // Starting at 20 of 50 with a pack of 10, the bar runs from 0.4 towards 0.6; at k = 5 it
    // stands at 0.5 and the text reads 26.
    if (boughtCardPanelSlider) boughtCardPanelSlider->setValue(oldPosition + t * (newPosition - oldPosition));
    if (boughtCardPanelText)
      boughtCardPanelText->text =
          BoughtCounterText(static_cast<int>(static_cast<float>(start) + t * static_cast<float>(count)) + 1, "{} / {}");
    // The isPlaying check keeps each further tile from restarting the effect once the bar is full.
    if (boughtCardPanelSlider && boughtCardPanelSlider->value() >= 1.0f && boughtCardPanelLevelUpFx &&
        !boughtCardPanelLevelUpFx->isPlaying())
      boughtCardPanelLevelUpFx->Play();
    co_await engine::WaitForSeconds(0.05);
  }
  if (boughtCardButton) boughtCardButton->SetActive(true);
  // The pack stays on show until boughtCardPanelActive is cleared; the button only appears once
  // the last tile is out.
  co_await engine::WaitWhile([this] { return boughtCardPanelActive; });
  co_await engine::WaitForSeconds(0.125);
  // From here the pack is no longer pending, so stopping the routine during the closing wait loses
  // no cards.
  CreditPack();
  if (cardBuyAnim) cardBuyAnim->SetTrigger("hide");
  co_await engine::WaitForSeconds(0.1);
  if (boughtCardPanel) boughtCardPanel->SetActive(false);
}

}  // namespace game
