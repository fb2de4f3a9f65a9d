/*
 * Covers the battle's economy: which purchase buttons are enabled, the income per second, the
 * experience bar and the cards drawn from a chest. Tests either set the stored money and call
 * UpdateIncrementalUI, or start the income and let scene time pass. Money lives in
 * SaveLoadManager, while the buttons, dots and texts show the state of the last refresh. Unlocks
 * have to be stored before LoadBattle, which starts with no money.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/tutorial/TutorialBehaviour.h"
#include "support/BattleFixture.h"

namespace {

using game::InGameUI;
using game::SaveLoadManager;

class InGameUIEconomyTest : public testing_support::BattleFixture {
 protected:
  // Kinds 0 and 1 of both drawers unlocked, the rest locked.
  void UnlockFirstTwo() {
    for (bool soldier : {true, false})
      for (int i = 0; i < 2; ++i) SaveLoadManager::SetCardUpgradedLevel(soldier, i, 1);
  }
  // The cover shows on a button that cannot be bought, whether the money is short or the kind is
  // locked.
  static bool Covered(const InGameUI::Incremental& b) { return b.disabledCover->activeSelf(); }
};

TEST_F(InGameUIEconomyTest, AtNoMoneyUnlockedButtonsGreyOutAndBothDotsHide) {
  UnlockFirstTwo();
  InGameUI& ui = LoadBattle();
  ASSERT_EQ(ui.soldierButtons.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const bool locked = i >= 2;
    EXPECT_EQ(ui.soldierButtons[i].LockedCover->activeSelf(), locked) << i;
    // The price sits in a parent object that is hidden as a whole while the kind is locked.
    EXPECT_EQ(ui.soldierButtons[i].priceText->transform().parent()->gameObject().activeSelf(), !locked) << i;
    EXPECT_FALSE(ui.soldierButtons[i].button->interactable()) << i;
    EXPECT_TRUE(Covered(ui.soldierButtons[i])) << i;
    EXPECT_EQ(ui.soldierButtons[i].levelText->text, "Level 1");
  }
  EXPECT_EQ(ui.soldierCardData, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(ui.GetCardData(false, 1));
  EXPECT_FALSE(ui.GetCardData(false, 2));
  // Index 0 is the soldier drawer's dot and index 1 the skill drawer's.
  for (int d = 0; d < 2; ++d) {
    EXPECT_FALSE(ui.notificationDot[static_cast<size_t>(d)]->activeSelf());
    EXPECT_EQ(ui.notificationDotCount[static_cast<size_t>(d)]->text, "0");
  }
}

TEST_F(InGameUIEconomyTest, ReachingExactlyThePriceEnablesAtTheNextRefreshAndLockedStaysCovered) {
  UnlockFirstTwo();
  InGameUI& ui = LoadBattle();
  const int price = ui.incrementalPricesSoldier[0];
  SaveLoadManager::SetMoney(price - 1);
  ui.UpdateIncrementalUI();
  EXPECT_FALSE(ui.soldierButtons[0].button->interactable());
  // Setting the money changes the store alone. The button keeps its old state until
  // UpdateIncrementalUI reads the new amount.
  SaveLoadManager::SetMoney(price);
  EXPECT_FALSE(ui.soldierButtons[0].button->interactable());  // not before the refresh
  ui.UpdateIncrementalUI();
  EXPECT_TRUE(ui.soldierButtons[0].button->interactable());
  EXPECT_FALSE(Covered(ui.soldierButtons[0]));
  SaveLoadManager::SetMoney(100000);
  ui.UpdateIncrementalUI();
  EXPECT_FALSE(ui.soldierButtons[4].button->interactable());
  EXPECT_TRUE(Covered(ui.soldierButtons[4]));
}

TEST_F(InGameUIEconomyTest, AnInactiveSoldierButtonIsNotCountedButAnInactiveSkillButtonIs) {
  UnlockFirstTwo();
  InGameUI& ui = LoadBattle();
  SaveLoadManager::SetMoney(100000);
  // Each drawer has two unlocked kinds the player can afford, and one of them is switched off
  // here. The soldier count drops to 1 while the skill count stays at 2.
  ui.soldierButtons[1].button->gameObject().SetActive(false);
  ui.skillButtons[1].button->gameObject().SetActive(false);
  ui.UpdateIncrementalUI();
  EXPECT_TRUE(ui.notificationDot[0]->activeSelf());
  EXPECT_EQ(ui.notificationDotCount[0]->text, "1");
  EXPECT_EQ(ui.notificationDotCount[1]->text, "2");
}

TEST_F(InGameUIEconomyTest, TheIncomeGrowsByOneEveryThirtySecondsOfTheSceneClock) {
  InGameUI& ui = LoadBattle();
  struct Case {
    // The pay is 3 plus one for each full thirty seconds: 29.9 gives 3, 30 gives 3 + 1 = 4, and 95
    // gives 3 + 3 = 6.
    float t;
    int pay;
  } cases[] = {{10.0f, 3}, {29.9f, 3}, {30.0f, 4}, {95.0f, 6}};
  for (const Case& c : cases) {
    // The clock is written directly, so the formula is tested without running the scene.
    ui.currentTime = c.t;
    EXPECT_EQ(ui.GetMoneyValue(), c.pay) << c.t;
  }
}

TEST_F(InGameUIEconomyTest, IncomeTicksEverySecondAfterTheFightStartsAndStopAtTheEnd) {
  InGameUI& ui = LoadBattle();
  ui.TutorialStart();
  // The two short runs enclose the first payment: nothing at 0.99 seconds, 3 at 1.01. At 3.01
  // seconds there have been three payments, 9 in all.
  Run(0.99);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);
  Run(0.02);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 3);
  EXPECT_EQ(ui.moneyText->text, "3");
  Run(2.0);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 9);
  // Setting levelFinished is enough to end the income, and the money already earned stays.
  ui.levelFinished = true;
  Run(3.0);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 9);
}

TEST_F(InGameUIEconomyTest, MoneyTenAndFiftyAdvanceTheTutorialFromItsStepsZeroAndFour) {
  // A fresh store: the tutorial runs from its first step.
  InGameUI& ui = LoadBattle();
  game::TutorialBehaviour* tutorial = scene().FindObjectOfType<game::TutorialBehaviour>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->Tutorial);
  ui.TutorialStart();
  Run(3.01);  // 9 money: not yet above 9
  EXPECT_EQ(tutorial->currentState, 0);
  Run(1.0);  // 12
  EXPECT_EQ(tutorial->currentState, 1);
  EXPECT_TRUE(tutorial->TutorialArrow->activeSelf());
  tutorial->currentState = 4;  // the trench steps are done elsewhere
  // The clock stays under thirty seconds, so the pay remains 3. Twelve more payments bring 12 + 36
  // = 48, and the next makes 51, the first total to reach 50.
  Run(12.0);                   // 48
  EXPECT_EQ(tutorial->currentState, 4);
  Run(1.0);  // 51
  EXPECT_EQ(tutorial->currentState, 5);
}

TEST_F(InGameUIEconomyTest, BuyingTakesThePriceAndRefreshesTheButtons) {
  UnlockFirstTwo();
  InGameUI& ui = LoadBattle();
  ui.TutorialStart();
  const int price = ui.incrementalPricesSoldier[0];
  // Holding exactly the price makes the purchase end at 0. The store, the text and the button are
  // all checked without stepping a frame, so the purchase has to refresh them itself.
  SaveLoadManager::SetMoney(price);
  ui.UpdateIncrementalUI();
  ui.soldier_CardsUIToggle->setIsOn(true);
  ui.soldierButtons[0].button->Press();
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);
  EXPECT_EQ(ui.moneyText->text, "0");
  EXPECT_FALSE(ui.soldierButtons[0].button->interactable());
}

TEST_F(InGameUIEconomyTest, TheFirstLevelUpComesAfterSeventySeconds) {
  InGameUI& ui = LoadBattle();
  ui.LevelEarn();  // the bar alone: no opponent to end the level early
  Run(69.9);
  EXPECT_EQ(ui.level, 1);
  // The first level needs 40 experience, so 36 shows as 36 / 40 = 90 percent. The last part
  // arrives at seventy seconds.
  EXPECT_EQ(ui.currentExp, 36);
  EXPECT_EQ(ui.playerExpText->text, "%90");
  Run(0.2);
  EXPECT_EQ(ui.level, 2);
  // Levelling up doubles the need from 40 to 80 and empties the bar.
  EXPECT_EQ(ui.levelNeedExp, 80);
  EXPECT_EQ(ui.currentExp, 0);
  EXPECT_TRUE(ui.levelupPanel->activeSelf());
  EXPECT_EQ(ui.playerLevelText->text, "2");
}

TEST_F(InGameUIEconomyTest, AChestDrawsIndicesBoundByTheStage) {
  struct Case {
    int stage, maxIndex;
  } cases[] = {{3, 1}, {7, 2}, {14, 3}, {20, 4}};
  for (const Case& c : cases) {
    // The store is cleared for each stage, so cards drawn in the case before do not count towards
    // this one.
    store_.DeleteAll();
    while (SaveLoadManager::GetFakeLevel() < c.stage) SaveLoadManager::IncreaseFakeLevel();
    InGameUI& ui = LoadBattle();
    // The draws are random. Two hundred of them make it practically certain that the highest index
    // allowed at this stage appears.
    for (int i = 0; i < 200; ++i) ui.CardAdd();
    int seenMax = -1, total = 0;
    for (bool soldier : {true, false})
      for (int k = 0; k < 5; ++k) {
        const int n = SaveLoadManager::GetCardData(soldier, k);
        total += n;
        if (n > 0) seenMax = std::max(seenMax, k);
      }
    EXPECT_EQ(seenMax, c.maxIndex) << "stage " << c.stage;
    // The bounds allow one to three cards per draw: 200 * 1 = 200 and 200 * 3 = 600.
    EXPECT_GE(total, 200);
    EXPECT_LE(total, 600);
    // Each draw adds one entry to the result panel, however many cards it gave.
    EXPECT_EQ(ui.levelEndCardsParent->transform().childCount(), 200);
  }
}

}  // namespace
