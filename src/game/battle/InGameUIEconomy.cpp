// The battle economy half of the controller: purchase buttons, income, experience and the
// chest draws of a won level.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioNames.h"
#include "game/battle/CardSpawner.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

using engine::GameObject;

namespace {
// Silent when the object is null or carries no Animator, so callers can pass optional scene
// references without testing them first.
void Pop(GameObject* go) {
  if (!go) return;
  if (auto* a = go->GetComponent<engine::Animator>()) a->SetTrigger("pop");
}
// It switches the parent of the text, not the text itself, so whatever else sits under that parent
// appears and disappears with the price.
void ShowParent(engine::Text* t, bool on) {
  if (t && t->transform().parent()) t->transform().parent()->gameObject().SetActive(on);
}
}  // namespace

// Rebuilds the unlock tables from the save: pass 0 handles soldiers, pass 1 skills. A button's
// position in its list is also its card index in the save, so reordering the buttons would attach
// them to other cards. Both tables are cleared first, otherwise a second call would append behind
// the old entries and GetCardData would keep answering from those.
void InGameUI::GetData() {
  soldierCardData.clear();
  skillCardData.clear();
  for (int pass = 0; pass < 2; ++pass) {
    const bool soldiers = pass == 0;
    std::vector<Incremental>& buttons = soldiers ? soldierButtons : skillButtons;
    std::vector<bool>& unlocked = soldiers ? soldierCardData : skillCardData;
    for (size_t i = 0; i < buttons.size(); ++i) {
      // A card counts as unlocked from upgraded level 1 on; level 0 leaves the cover up, the price
      // hidden and the button dead.
      const bool locked = SaveLoadManager::GetCardUpgradedLevel(soldiers, static_cast<int>(i)) < 1;
      Incremental& b = buttons[i];
      if (b.LockedCover) b.LockedCover->SetActive(locked);
      ShowParent(b.priceText, !locked);
      if (b.button) b.button->setInteractable(!locked);
      unlocked.push_back(!locked);
    }
  }
}

// Answers from the tables GetData filled, so it is false for everything before the first GetData
// call. An index outside the table also reads as locked instead of failing.
bool InGameUI::GetCardData(bool type, int Index) const {
  const std::vector<bool>& data = type ? soldierCardData : skillCardData;
  return Index >= 0 && Index < static_cast<int>(data.size()) && data[static_cast<size_t>(Index)];
}

// Repaints one row of purchase buttons against the current money and counts the affordable ones
// for the row's notification dot. It has to run after each change of money, because Buy relies on
// the interactable state set here.
void InGameUI::RefreshButtons(std::vector<Incremental>& buttons, const std::vector<int>& prices, int dot,
                              bool countInactive) {
  const int money = SaveLoadManager::GetMoney();
  int count = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Incremental& b = buttons[i];
    // A button beyond the end of the price list gets price 0, which any balance of zero or more
    // can pay.
    const int price = i < prices.size() ? prices[i] : 0;
    if (b.priceText) b.priceText->text = std::to_string(price);
    if (b.levelText)
      b.levelText->text =
          "Level " + std::to_string(SaveLoadManager::GetIncrementalLevel(static_cast<int>(i)) + 1);
    // A button under an active LockedCover is skipped, so it keeps the non-interactable state
    // GetData gave it, however much money there is. It then falls through to the disabled cover
    // below and is not counted.
    if (b.button && !(b.LockedCover && b.LockedCover->activeSelf())) {
      const bool affordable = money >= price;
      b.button->setInteractable(affordable);
      // With countInactive false, a button whose own object is switched off does not count towards
      // the dot, even if it is affordable. With money 20 and prices 10, 20 and 30, all active and
      // unlocked, the count is 2.
      if (affordable && (countInactive || b.button->gameObject().activeSelf())) ++count;
    }
    if (b.disabledCover) b.disabledCover->SetActive(!(b.button && b.button->interactable()));
  }
  // A negative dot turns into a huge unsigned value here, so it fails both bounds checks just as a
  // too large one does, and no dot is touched.
  const size_t d = static_cast<size_t>(dot);
  GameObject* dotObject = d < notificationDot.size() ? notificationDot[d] : nullptr;
  engine::Text* dotText = d < notificationDotCount.size() ? notificationDotCount[d] : nullptr;
  if (dotObject) dotObject->SetActive(count != 0);
  if (dotText) dotText->text = std::to_string(count);
}

// Soldiers use dot 0 and count visible buttons only; skills use dot 1 and count hidden ones too.
void InGameUI::UpdateIncrementalUI() {
  RefreshButtons(soldierButtons, incrementalPricesSoldier, 0, false);
  RefreshButtons(skillButtons, incrementalPricesSkill, 1, true);
}

void InGameUI::BuyIncremental(int id) { Buy(true, id); }

void InGameUI::BuySkill(int id) { Buy(false, id); }

// A purchase never checks the money: only an interactable button can call it, and the
// refresh keeps a button interactable only while the money covers its price.
void InGameUI::Buy(bool soldier, int id) {
  const size_t i = static_cast<size_t>(id);
  // The bounds-checked at() throws on an id without a price, and it does so before any money is
  // taken or anything is spawned.
  const int price = (soldier ? incrementalPricesSoldier : incrementalPricesSkill).at(i);
  SaveLoadManager::UseMoney(price);
  if (moneyText) moneyText->text = std::to_string(SaveLoadManager::GetMoney());
  engine::Trace::Emit("purchase", {{"what", soldier ? "soldier" : "skill"},
                                   {"kind", id},
                                   {"price", price},
                                   {"money", SaveLoadManager::GetMoney()}});
  const std::vector<Incremental>& buttons = soldier ? soldierButtons : skillButtons;
  if (i < buttons.size() && buttons[i].button) Pop(&buttons[i].button->gameObject());
  // The balance has just dropped, so the row is repainted before the spawn: a button that is no
  // longer covered by the money goes dead at once.
  UpdateIncrementalUI();
  if (spawn_Manager) {
    if (soldier)
      spawn_Manager->SpawnSoldier(id, true);
    else
      spawn_Manager->SpawnSkill(id, true);
  }
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("purchase");
}

// Stores the money first and then reads the total back for the label, so the text shows the saved
// balance rather than a separately kept sum. It does not refresh the purchase buttons;
// MoneyEarnRoutine does that itself afterwards.
void InGameUI::AddMoney(int Value) {
  SaveLoadManager::AddMoney(Value);
  if (moneyText) moneyText->text = std::to_string(SaveLoadManager::GetMoney());
  Pop(moneyTemplate);
}

// Income per tick starts at 3 and grows by 1 for each full 30 of currentTime: 29 gives 0 + 3 = 3,
// and 65 gives 2 + 3 = 5.
int InGameUI::GetMoneyValue() const { return static_cast<int>(std::floor(currentTime / 30.0f)) + 3; }

void InGameUI::MoneyEarn() { StartCoroutine(MoneyEarnRoutine()); }

engine::Routine InGameUI::MoneyEarnRoutine() {
  while (!levelFinished) {
    co_await engine::WaitForSeconds(1.0);
    // The level can end during the wait, so the flag is tested again; without this one more income
    // would be paid after the result.
    if (levelFinished) break;
    const int amount = GetMoneyValue();
    AddMoney(amount);
    const int money = SaveLoadManager::GetMoney();
    engine::Trace::Emit("income", {{"amount", amount}, {"money", money}});
    if (tutorial_Behaviour) {
      // Both tests look at the balance and not at the amount earned, so they repeat on each tick
      // while the balance stays high enough. At 50 or more, state 0 is reported and then state 4.
      if (money > 9) tutorial_Behaviour->TutorialState(0);
      if (money >= 50) tutorial_Behaviour->TutorialState(4);
    }
    UpdateIncrementalUI();
  }
}

void InGameUI::LevelEarn() { StartCoroutine(LevelEarnRoutine()); }

engine::Routine InGameUI::LevelEarnRoutine() {
  while (!levelFinished) {
    co_await engine::WaitForSeconds(10.0);
    if (levelFinished) break;
    currentExp += 6;
    // The test is strict, so reaching the need exactly is not yet a level-up. With a need of 12,
    // the ticks give 6, then 12, and only the third, at 18, is cut back to 12 and calls LevelUp.
    if (currentExp > levelNeedExp) {
      currentExp = levelNeedExp;
      LevelUp();
    }
    LevelUIUpdate();
  }
}

// The level number and its derived values always advance, but the panel and its cards appear only
// while the fight is running, so a late call cannot cover the result screen.
void InGameUI::LevelUp() {
  ++level;
  engine::Trace::Emit("levelup", {{"level", level}});
  if (!levelFinished && levelupPanel) {
    levelupPanel->SetActive(true);
    if (cardSpawner) cardSpawner->SpawnCards();
    if (audioManager) audioManager->Play(AudioNames::growUp);
  }
  CalculateLevelValues();
  LevelUIUpdate();
}

// Each icon is flipped on its own, so icons that start in opposite states trade places, and a
// second call restores the first picture.
void InGameUI::IconChangeSlideSoldierButton() {
  for (GameObject* g : SlideIconsSoldier)
    if (g) g->SetActive(!g->activeSelf());
}

void InGameUI::IconChangeSlideSkillButton() {
  for (GameObject* g : SlideIconsSkill)
    if (g) g->SetActive(!g->activeSelf());
}

// Draws one card of the chest, shows its tile and stores it. LevelComplete calls this three times
// after it has dealt with the level progress, so the stage read here may already be the next one.
void InGameUI::CardAdd() {
  const bool soldier = engine::Random::Range(0, 2) == 1;
  const int stage = SaveLoadManager::GetFakeLevel();
  // The pool of card indices widens every five stages: stage 4 gives 0 + 2 = 2, stage 7 gives 1 +
  // 2 = 3, and stage 15 gives 3 + 2 = 5, where it stays.
  const int bound = stage <= 15 ? stage / 5 + 2 : 5;
  const int index = engine::Random::Range(0, bound);
  const int count = engine::Random::Range(1, 4);
  CreateCard(soldier, index, count);
  // This must look at the save before AddCardData below, since afterwards the card would no longer
  // count as new. ChestCloseTrigger later reads tutorialReady.
  if (menuTutorial && menuTutorial->MenuTutorial && SaveLoadManager::GetCardData(soldier, index) == 0)
    tutorialReady = true;
  SaveLoadManager::AddCardData(soldier, index, count);
  engine::Trace::Emit("chest", {{"card", soldier ? "soldier" : "skill"}, {"index", index}, {"count", count}});
}

// Only builds the picture of a draw. If the template or the parent is missing it returns without a
// tile, and CardAdd still stores the card.
void InGameUI::CreateCard(bool Soldier_Skill, int CardIndex, int CardCount) {
  const engine::Template* t = Soldier_Skill ? soldierCardTemplate : skillCardTemplate;
  if (!t || !levelEndCardsParent) return;
  GameObject& tile = gameObject().scene().Instantiate(*t, &levelEndCardsParent->transform());
  engine::Transform& root = tile.transform();
  // Tile layout: child 0 the name, child 1's child 1 a picture per index, child 2's child 1 the count.
  auto child = [](engine::Transform* parent, int i) { return parent ? parent->GetChild(i) : nullptr; };
  // One picture is switched on and none is switched off, so the template has to come with its
  // pictures inactive.
  if (engine::Transform* pictures = child(child(&root, 1), 1))
    if (engine::Transform* pic = pictures->GetChild(CardIndex)) pic->gameObject().SetActive(true);
  const std::vector<std::string>& names = Soldier_Skill ? soldierCardNames : skillCardNames;
  if (engine::Transform* name = child(&root, 0))
    if (auto* text = name->gameObject().GetComponent<engine::Text>())
      if (CardIndex >= 0 && CardIndex < static_cast<int>(names.size()))
        text->text = names[static_cast<size_t>(CardIndex)];
  if (engine::Transform* countHolder = child(child(&root, 2), 1))
    if (auto* text = countHolder->gameObject().GetComponent<engine::Text>())
      text->text = "x" + std::to_string(CardCount);
}

}  // namespace game
