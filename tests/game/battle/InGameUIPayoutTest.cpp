/*
 * Tests the rewards after a level: the flying coins, the count-up of the prize, the completion
 * percentage and the menu tutorial armed by a chest. The coroutines are started directly on a
 * loaded battle, without playing it to an end. Fixed waits then sample them before and after their
 * visible steps.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/MoneyUIMovement.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"
#include "support/BattleFixture.h"

namespace {

using game::InGameUI;
using game::MoneyUIMovement;
using game::SaveLoadManager;

class InGameUIPayoutTest : public testing_support::BattleFixture {
 protected:
  // A coin counts while its movement is enabled and its object is not destroyed, so finished coins
  // drop out of the total.
  int Coins() {
    int n = 0;
    for (MoneyUIMovement* m : scene().FindObjectsOfType<MoneyUIMovement>())
      n += m->enabled() && !m->gameObject().destroyed();
    return n;
  }
};

TEST_F(InGameUIPayoutTest, APrizeOfZeroMakesNoCoinAndStoresNothing) {
  InGameUI& ui = LoadBattle();
  ui.levelEndPrizeMoney = 0;
  ui.StartCoroutine(ui.GeneratePrizeMoney());
  Run(2.0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(ui.prizeMoneyText->text, "+0");
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);
}

TEST_F(InGameUIPayoutTest, SevenCoinsComeInBurstsAndThePrizeIsStoredBeforeTheyArrive) {
  InGameUI& ui = LoadBattle();
  ui.levelEndPrizeMoney = 7;
  // A coroutine runs up to its first wait inside StartCoroutine, so one coin exists before any
  // frame has passed. The other six follow within 0.05 seconds.
  ui.StartCoroutine(ui.CreateMoney());
  EXPECT_EQ(Coins(), 1);  // coin 0, then a pause
  Run(0.05);
  EXPECT_EQ(Coins(), 7);

  // The store is reset so that the 7 found below can come from the prize alone.
  SaveLoadManager::SetMoney(0);
  ui.StartCoroutine(ui.GeneratePrizeMoney());
  // After 0.65 seconds the text still reads 0. At 1.05 seconds the count-up is over, and the whole
  // prize is in the store.
  Run(0.65);
  EXPECT_EQ(ui.prizeMoneyText->text, "0");
  Run(0.4);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 7);  // stored in one piece at the end of the count-up
  EXPECT_EQ(ui.prizeMoneyText->text, "+7");
  // Every coin lands on the HUD icon, shows the stored total and goes.
  Run(3.0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(ui.moneyText->text, "7");
}

TEST_F(InGameUIPayoutTest, TheCompletionCountsUpToAHundred) {
  InGameUI& ui = LoadBattle();
  ui.StartCoroutine(ui.HandlePercentage(1.0f));
  // An early sample shows that the number climbs and does not jump to its end value. The argument
  // 1.0 is a fraction and ends as 100 percent.
  Run(0.25);
  EXPECT_NE(ui.completedPercentageText->text, "%100");
  Run(1.2);
  EXPECT_EQ(ui.completedPercentageText->text, "%100");
}

TEST_F(InGameUIPayoutTest, ANewKindFromTheChestArmsTheMenuTutorialAtTheChestsEnd) {
  struct Case {
    bool ownAll;
    int trigger;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    // The trigger is kept in the store, so it has to be cleared or the first case would leave it
    // set for the second.
    store_.DeleteAll();
    // Owning one of each of the ten kinds means that no draw can bring a new one.
    if (c.ownAll)
      for (bool soldier : {true, false})
        for (int k = 0; k < 5; ++k) SaveLoadManager::AddCardData(soldier, k, 1);
    InGameUI& ui = LoadBattle();
    ASSERT_TRUE(ui.menuTutorial->MenuTutorial);
    // With nothing owned, the first draw is bound to be a new kind, so the outcome does not depend
    // on chance.
    for (int i = 0; i < 3; ++i) ui.CardAdd();
    EXPECT_EQ(ui.tutorialReady, !c.ownAll);
    ui.ChestCloseTrigger();
    EXPECT_EQ(SaveLoadManager::IsTutorial_MenuTriggerShowed(), c.trigger == 1);
  }
}

}  // namespace
