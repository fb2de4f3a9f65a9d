/*
 * Deals the reward cards and grants the one picked. SpawnCards draws the kinds and builds the
 * tiles, each of which carries its index and a pointer back here. A click on a tile runs
 * ClickedCard, which turns the index back into a soldier, a skill or money and then closes the
 * panel.
 */
#include "game/battle/CardSpawner.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "game/battle/CardController.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"

namespace game {

void CardSpawner::Start() {
  if (!gotComponents) GetComponents();
}

void CardSpawner::GetComponents() {
  gameUI = gameObject().scene().FindObjectOfType<InGameUI>(true);
  spawn_Manager = gameObject().scene().FindObjectOfType<SpawnManager>(true);
  currentSpawner = this;
  gotComponents = true;
}

int CardSpawner::DrawUnlocked(bool soldiers) const {
  // Drawn the same way as a redraw-until-unlocked loop would land, without looping forever
  // when nothing is unlocked.
  std::vector<int> unlocked;
  // Collects the unlocked indices first, so a single draw is enough and each has the same chance.
  for (int i = 0; i < 5; ++i)
    if (gameUI && gameUI->GetCardData(soldiers, i)) unlocked.push_back(i);
  if (unlocked.empty()) return -1;
  return unlocked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unlocked.size())))];
}

// Level 1 gives 0, level 2 gives 50 and level 3 gives 100; without a gameUI the level counts as 1.
void CardSpawner::GiftMoneyCalculate() { giftMoney = 50 * (gameUI ? gameUI->level : 1) - 50; }

void CardSpawner::CreateTile(int index, const Card& card) {
  if (!cardTemplate || !cardParent) return;
  engine::GameObject& tile = gameObject().scene().Instantiate(*cardTemplate, cardParent);
  if (auto* c = tile.GetComponent<CardController>())
    c->SetCard(index, card.title, card.explanation, card.shortExplanation, currentSpawner);
}

void CardSpawner::SpawnCards() {
  // The panel may be asked for cards before its Start has run.
  if (!gotComponents) GetComponents();
  const int soldier = DrawUnlocked(true);
  if (soldier >= 0 && soldier < static_cast<int>(soldier_Cards.size()))
    CreateTile(soldier, soldier_Cards[static_cast<size_t>(soldier)]);
  // Skills are shifted by 5 to share one index range with soldiers: skill 3 becomes card 8, and
  // ClickedCard subtracts the 5 again.
  const int skill = DrawUnlocked(false);
  if (skill >= 0 && skill < static_cast<int>(skill_Cards.size()))
    CreateTile(skill + 5, skill_Cards[static_cast<size_t>(skill)]);
  // The amount must be worked out before the text and the tile are made. ClickedCard pays this
  // stored value, so the player gets what the card said.
  GiftMoneyCalculate();
  money_Card.shortExplanation = "Receive " + std::to_string(giftMoney);
  CreateTile(kMoneyCard, money_Card);
}

engine::Routine CardSpawner::ClickedCard(int Index) {
  co_await engine::WaitForSeconds(1.0);
  engine::Trace::Emit("card_pick", {{"card", Index}});
  if (Index >= 0 && Index < 5) {
    if (spawn_Manager) spawn_Manager->SpawnSoldier(Index, true);
  } else if (Index >= 5 && Index < 10) {
    if (spawn_Manager) spawn_Manager->SpawnSkill(Index - 5, true);
  } else if (Index == kMoneyCard && gameUI) {
    gameUI->AddMoney(giftMoney);
    gameUI->UpdateIncrementalUI();
  }
  // Reached for every index, so the panel closes even when nothing could be granted.
  ClosePanel();
}

void CardSpawner::ClosePanel() {
  if (cardParent)
    for (int i = 0; i < cardParent->childCount(); ++i) gameObject().scene().Destroy(cardParent->GetChild(i)->gameObject());
  gameObject().SetActive(false);
}

}  // namespace game
