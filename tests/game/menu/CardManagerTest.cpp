/*
 * Seeds the save store, opens the menu scene and checks what the card manager shows and writes
 * back. Progress is stored before OpenMenu, because the rows are compared as soon as the scene has
 * loaded, and the manager's handlers are then called directly. In the store a flag picks the
 * family, true for soldiers and false for skills, while the handlers take one index over both,
 * with the skills starting at 5.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CardManager.h"
#include "game/menu/MenuTutorialOnMenu.h"
#include "support/BattleFixture.h"

namespace {

using game::CardManager;
using game::SaveLoadManager;

class CardManagerTest : public testing_support::BattleFixture {
 protected:
  // Steps once after loading so that the scene's start-up has run. The reference belongs to that
  // scene, so take a new one after another load.
  CardManager& OpenMenu() {
    engine::SceneManager::LoadImmediately(1);
    Step();
    return *scene().FindObjectOfType<CardManager>();
  }
  static std::string Label(engine::Button* b) {
    return b->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
  }
};

TEST_F(CardManagerTest, AFirstVisitUnlocksTheStartingKindsAndShowsTheRestLocked) {
  CardManager& m = OpenMenu();
  EXPECT_EQ(SaveLoadManager::GetCardUpgradedLevel(true, 0), 1);
  EXPECT_EQ(SaveLoadManager::GetCardData(true, 0), 1);
  const CardManager::Card& first = m.soldierCards[0];
  EXPECT_EQ(first.CardLevelText->text, "1");
  EXPECT_EQ(first.CardCountText->text, "1/5");
  // One card of the five needed gives 1 / 5 = 0.2.
  EXPECT_FLOAT_EQ(first.CardSlider->value(), 0.2f);
  const CardManager::Card& locked = m.soldierCards[1];
  EXPECT_EQ(locked.CardLevelText->text, "0");
  EXPECT_EQ(locked.CardCountText->text, " 0/5");
  EXPECT_FALSE(m.NotificationDot->activeSelf());
}

TEST_F(CardManagerTest, ALockedCardWithOneCardUnlocksWithoutSpendingIt) {
  SaveLoadManager::AddCardData(true, 3, 1);
  CardManager& m = OpenMenu();
  EXPECT_TRUE(m.soldierCards[3].ReadyForOpen);
  EXPECT_TRUE(m.upgradeButtons[3]->interactable());
  EXPECT_TRUE(m.NotificationDot->activeSelf());
  m.CardPanelActivate(3);
  EXPECT_EQ(Label(m.upgradeButtons[3]), "Unlock");
  // Unlocking raises the level from 0 to 1 and leaves the card in place. One of five is then too
  // few to upgrade, so the button and the dot go off.
  m.CardClick(3);
  EXPECT_EQ(SaveLoadManager::GetCardUpgradedLevel(true, 3), 1);
  EXPECT_EQ(SaveLoadManager::GetCardData(true, 3), 1);
  EXPECT_EQ(Label(m.upgradeButtons[3]), "Upgrade");
  EXPECT_FALSE(m.upgradeButtons[3]->interactable());
  EXPECT_FALSE(m.NotificationDot->activeSelf());
}

TEST_F(CardManagerTest, RowsShowTheLevelTheRunningCountReaches) {
  // Counts are running totals: levels 1, 2 and 3 ask for 5, 10 and 15 more cards. At level 3 with
  // 20 cards, 20 - 5 - 10 leaves 5/15. A stored level 4 would take 30 cards, so with 20 the row
  // falls back to 3.
  struct Case {
    int level, count;
    const char* shownLevel;
    const char* shownCount;
    bool ready;
  } cases[] = {{1, 7, "1", "7/5", true}, {2, 7, "2", "2/10", false}, {3, 20, "3", "5/15", false},
               {3, 30, "3", "15/15", true}, {4, 20, "3", "5/15", false}};
  for (const Case& c : cases) {
    // AddCardData adds to what is stored, so each case needs a cleared store.
    store_.DeleteAll();
    SaveLoadManager::SetCardUpgradedLevel(false, 2, c.level);
    SaveLoadManager::AddCardData(false, 2, c.count);
    CardManager& m = OpenMenu();
    const CardManager::Card& row = m.skillCards[2];
    EXPECT_EQ(row.CardLevelText->text, c.shownLevel) << c.level << "/" << c.count;
    EXPECT_EQ(row.CardCountText->text, c.shownCount) << c.level << "/" << c.count;
    EXPECT_EQ(row.ReadyForUpgrade, c.ready) << c.level << "/" << c.count;
  }
}

TEST_F(CardManagerTest, UpgradingKeepsTheStoredCountAndRedraws) {
  SaveLoadManager::SetCardUpgradedLevel(true, 1, 1);
  SaveLoadManager::AddCardData(true, 1, 7);
  CardManager& m = OpenMenu();
  EXPECT_FLOAT_EQ(m.soldierCards[1].CardSlider->normalizedValue(), 1.0f);  // 7/5: a full bar
  m.CardClick(1);
  EXPECT_EQ(SaveLoadManager::GetCardUpgradedLevel(true, 1), 2);
  // The store keeps all 7; the row takes off the 5 that level 1 asked for and shows 2/10.
  EXPECT_EQ(SaveLoadManager::GetCardData(true, 1), 7);
  EXPECT_EQ(m.soldierCards[1].CardLevelText->text, "2");
  EXPECT_EQ(m.soldierCards[1].CardCountText->text, "2/10");
}

TEST_F(CardManagerTest, TheDetailPanelShowsTodaysAndTheNextLevelsValues) {
  SaveLoadManager::SetCardUpgradedLevel(true, 2, 2);
  SaveLoadManager::SetCardUpgradedLevel(false, 1, 1);
  CardManager& m = OpenMenu();
  // Known base values make the sums checkable: at level 2 damage is 4 + 2 = 6, then 7, and health
  // is 10 + 2 * 3 = 16, then 19. The range at level 1 is 3 + 0.25, then 3.5.
  m.damages[2] = 4;
  m.healths[2] = 10;
  m.rangesSkill[1] = 3.0f;
  m.CardPanelActivate(2);
  EXPECT_EQ(m.Damage->text, "6 > ");
  EXPECT_EQ(m.DamageUpgrade->text, "7");
  EXPECT_EQ(m.Health->text, "16 > ");
  EXPECT_EQ(m.HealthUpgrade->text, "19");
  EXPECT_TRUE(m.SpellPanels[0]->activeSelf());
  m.CardPanelClosed();
  m.CardPanelActivate(6);
  EXPECT_EQ(m.rangeSkillText->text, "3.25 > ");
  EXPECT_EQ(m.rangeSkillUpgradedText->text, "3.5");
  EXPECT_FALSE(m.SpellPanels[0]->activeSelf());
  EXPECT_TRUE(m.SpellPanels[1]->activeSelf());
}

TEST_F(CardManagerTest, TheArmedMenuTutorialEndsWhenTheNewCardIsUnlocked) {
  SaveLoadManager::SetTutorial_MenuTrigger(1);
  SaveLoadManager::AddCardData(false, 4, 2);
  CardManager& m = OpenMenu();
  auto* tutorial = m.gameObject().GetComponent<game::MenuTutorialOnMenu>();
  ASSERT_TRUE(tutorial->triggered);
  EXPECT_FALSE(tutorial->menuButtons[0]->interactable());  // the play button waits
  EXPECT_TRUE(tutorial->tutorialArrow->activeSelf());
  tutorial->CardUIButtonClicked();
  m.CardPanelActivate(9);
  m.CardClick(9);
  EXPECT_FALSE(tutorial->triggered);
  EXPECT_FALSE(SaveLoadManager::IsTutorial_MenuTriggerShowed());
  // False means done here, as this query answers whether the tutorial is still to be shown.
  EXPECT_FALSE(SaveLoadManager::IsTutorialMenuShowed());
  EXPECT_TRUE(tutorial->menuButtons[0]->interactable());
  EXPECT_FALSE(tutorial->tutorialArrow->activeSelf());
}

}  // namespace
