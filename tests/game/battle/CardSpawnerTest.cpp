/*
 * Tests the three cards a level-up offers and what pressing one does. Load unlocks a single
 * soldier and a single skill, which leaves the spawner one candidate for each of those two cards
 * and makes its choice predictable. A pressed card is granted about a second later, so the tests
 * look at the scene shortly before and after that moment.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/CardController.h"
#include "game/battle/CardSpawner.h"
#include "game/battlefield/BombControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "support/BattleFixture.h"

namespace {

using game::CardController;
using game::CardSpawner;
using game::InGameUI;
using game::SaveLoadManager;

class CardSpawnerTest : public testing_support::BattleFixture {
 protected:
  // Soldier 0 and skill 2 are unlocked. In the shared card numbering skills start at 5, so the
  // skill card has to be 5 + 2 = 7.
  InGameUI& Load() {
    SaveLoadManager::SetCardUpgradedLevel(true, 0, 1);
    SaveLoadManager::SetCardUpgradedLevel(false, 2, 1);
    return LoadBattle();
  }
  // Cards already marked as destroyed are skipped, so the result holds those still in use, in the
  // panel's order.
  std::vector<CardController*> Tiles(InGameUI& ui) {
    std::vector<CardController*> tiles;
    for (CardController* c : ui.levelupPanel->GetComponentsInChildren<CardController>())
      if (!c->gameObject().destroyed()) tiles.push_back(c);
    return tiles;
  }
  // Soldiers that belong to a tower are left out, so the count covers the ones sent out by the
  // player. Each match adds 1 through the conversion from bool.
  int PlayerSoldiers() {
    int n = 0;
    for (auto* s : scene().FindObjectsOfType<game::SoldierBehaviour>()) n += s->soldier_Side && !s->towerSoldier;
    return n;
  }
};

TEST_F(CardSpawnerTest, ALevelUpOffersAnUnlockedSoldierAnUnlockedSkillAndFiftyMoney) {
  InGameUI& ui = Load();
  for (int pick = 0; pick < 5; ++pick) {
    ui.LevelUp();
    std::vector<CardController*> tiles = Tiles(ui);
    ASSERT_EQ(tiles.size() % 3, 0u);
    // Unpicked cards pile up in threes, so the newest offer is the last three. At the third
    // level-up there are 9 tiles and the new ones start at 9 - 3 = 6.
    const size_t first = tiles.size() - 3;  // an unchosen pick stays on the panel
    EXPECT_EQ(tiles[first]->cardIndex, 0);
    EXPECT_EQ(tiles[first + 1]->cardIndex, 7);
    EXPECT_EQ(tiles[first + 2]->cardIndex, CardSpawner::kMoneyCard);
    // The amount follows the level just reached. The first level-up leads to level 2, which gives
    // 50 * 2 - 50 = 50.
    EXPECT_EQ(tiles[first + 2]->shortExplanation->text, "Receive " + std::to_string(50 * ui.level - 50));
    EXPECT_TRUE(tiles[first + 2]->Icons[10]->activeSelf());
    EXPECT_FALSE(tiles[first + 2]->Icons[0]->activeSelf());
  }
  // The card from the first level-up keeps its amount after the later ones.
  EXPECT_EQ(Tiles(ui)[2]->shortExplanation->text, "Receive 50");
}

TEST_F(CardSpawnerTest, TheSkillCardFiresItsSkillASecondLaterAndClosesThePanel) {
  InGameUI& ui = Load();
  ui.LevelUp();
  std::vector<CardController*> tiles = Tiles(ui);
  tiles[1]->ClickEvent();
  Run(0.9);
  EXPECT_TRUE(scene().FindObjectsOfType<game::BombControl>().empty());
  EXPECT_TRUE(ui.levelupPanel->activeSelf());
  Run(0.2);
  EXPECT_EQ(scene().FindObjectsOfType<game::BombControl>(true).size(), 1u);
  EXPECT_FALSE(ui.levelupPanel->activeSelf());
  Step();
  EXPECT_TRUE(Tiles(ui).empty());
}

TEST_F(CardSpawnerTest, OnlyTheFirstCardPressedIsGranted) {
  InGameUI& ui = Load();
  ui.LevelUp();
  std::vector<CardController*> tiles = Tiles(ui);
  tiles[2]->ClickEvent();  // the money
  Run(0.5);
  // Pressed half a second after the money card, while that grant is still pending.
  tiles[0]->ClickEvent();  // a soldier, too late
  Run(2.0);
  // The fight was not started, so no income mixes into the 50 from the card.
  EXPECT_EQ(SaveLoadManager::GetMoney(), 50);
  EXPECT_EQ(PlayerSoldiers(), 0);
}

TEST_F(CardSpawnerTest, TheSoldierCardSendsOneSoldier) {
  InGameUI& ui = Load();
  ui.LevelUp();
  Tiles(ui)[0]->ClickEvent();
  Run(1.1);
  EXPECT_EQ(PlayerSoldiers(), 1);
}

}  // namespace
