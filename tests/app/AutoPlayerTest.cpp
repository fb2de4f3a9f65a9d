#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "app/AutoPlayer.h"
#include "app/SimCommand.h"
#include "content/ArmyCards.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/ButtonController.h"
#include "game/menu/LevelMap.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/tutorial/TutorialBehaviour.h"
#include "support/BattleFixture.h"

namespace {

using engine::Input;

// Stage 1 of a fresh store, played by the autoplayer as the headless runner plays it: the bot
// queues its input, then the frame runs.
class AutoPlayerTest : public testing_support::BattleFixture {
 protected:
  // The player's current target as the game shows it: a trench's flag or the tower's.
  struct Target {
    engine::GameObject* object = nullptr;
    bool operator==(const Target&) const = default;
  };
  // The pointer as a test sees it from outside the bot.
  struct Pointer {
    int64_t pressFrame = -1;
    engine::Vector3 pressAt{0.0f};
  };

  // Stage 1 as the menu launches it; with the tutorials of a fresh store when asked.
  void Start(bool tutorials = false) {
    app::PrepareStoreForStage(content::LoadArmyCards(content::DefaultContentDir() + "/army_cards.json"), 1,
                              tutorials);
    ui_ = &LoadBattle(game::LevelMap::SceneOfStage(1));
    trenches_ = scene().FindObjectOfType<game::TrenchManager>();
    spawner_ = scene().FindObjectOfType<game::SpawnManager>();
    ASSERT_NE(trenches_, nullptr);
    ASSERT_NE(spawner_, nullptr);
  }

  // One frame; also follows the pointer's presses.
  void Frame() {
    bot_.OnFrame(scene(), inputScript());
    Step();
    if (Input::GetMouseButtonDown(0)) pointer_ = {engine::Time::frameCount(), Input::mousePosition()};
  }

  Target CurrentTarget() const {
    for (game::TrenchesControl* t : trenches_->GetTrenches())
      if (t->GetFlag() && t->GetFlag()->activeSelf()) return {&t->gameObject()};
    engine::GameObject* tower = trenches_->GetCurrentTower();
    auto* behaviour = tower ? tower->GetComponent<game::TowerBehaviour>() : nullptr;
    if (behaviour && behaviour->GetFlag()->activeSelf()) return {tower};
    return {};
  }

  // A target that appears this frame must come from a press held still on its object for
  // about a second.
  void ExpectSetByAStillHold(const Target& t) const {
    ASSERT_NE(t.object, nullptr);
    EXPECT_TRUE(Input::GetMouseButton(0)) << t.object->name();
    EXPECT_GE(engine::Time::frameCount() - pointer_.pressFrame, 60) << t.object->name();
    EXPECT_EQ(Input::mousePosition(), pointer_.pressAt) << t.object->name();
    auto* button = t.object->GetComponent<game::ButtonController>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->pressed()) << t.object->name() << ": the press did not begin on it";
  }

  bool OverASoldierButton(engine::Vector2 p) const {
    for (const auto& rec : ui_->soldierButtons)
      if (rec.button && rec.button->gameObject().activeInHierarchy() &&
          engine::RectTransform::Of(rec.button->gameObject()).screenRect().Contains(p))
        return true;
    return false;
  }

  std::array<int, 5> BoughtAgainst(int enemyKind, int marksmanLevel = 3);

  app::AutoPlayer bot_;
  game::InGameUI* ui_ = nullptr;
  game::TrenchManager* trenches_ = nullptr;
  game::SpawnManager* spawner_ = nullptr;
  Pointer pointer_;
};

TEST_F(AutoPlayerTest, BuysSoldiersByClickingTheButtonsInTheOpenedDrawer) {
  Start();
  ASSERT_TRUE(ui_->soldier_CardsUIToggle->gameObject().CompareTag("IgnoreUI") &&
              ui_->soldierButtons[0].button->gameObject().CompareTag("IgnoreUI"))
      << "the HUD must tag the drawer toggles and the purchase buttons \"IgnoreUI\": a press that reaches "
         "the "
         "field closes the drawers before the button can be clicked";
  int purchases = 0;
  while (ui_->currentTime < 20.0f) {
    const size_t before = spawner_->poseData(true).size();
    Frame();
    if (spawner_->poseData(true).size() == before) continue;
    ++purchases;
    // The soldier came from a click: the pointer went up this frame over a purchase button.
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "at " << ui_->currentTime;
    EXPECT_TRUE(OverASoldierButton(engine::Vector2(Input::mousePosition()))) << "at " << ui_->currentTime;
    EXPECT_TRUE(ui_->soldier_CardsUIToggle->isOn());
  }
  // Riflemen at 10 out of an income of 3 a second from about 2 s on.
  EXPECT_GE(purchases, 4);
  EXPECT_GE(bot_.taps(), purchases + 1);  // and the drawer had to be opened first
}

TEST_F(AutoPlayerTest, SetsEveryTargetByHoldingItsTrenchOrTheTowerStill) {
  Start();
  Target last = CurrentTarget();
  EXPECT_EQ(last.object, nullptr);
  int trenchTargets = 0;
  bool tower = false;
  while (!tower && ui_->currentTime < 90.0f && ui_->levelResult == 0) {
    Frame();
    const Target now = CurrentTarget();
    if (now == last) continue;
    last = now;
    ExpectSetByAStillHold(now);
    if (now.object == spawner_->EnemyTower())
      tower = true;
    else
      ++trenchTargets;
  }
  EXPECT_GE(trenchTargets, 1);
  EXPECT_TRUE(tower) << "the bot never went for the tower";
  // The far lines and the tower lie beyond the first view: it had to pan to reach them.
  EXPECT_GT(bot_.drags(), 0);
  // Once the target is set the bot lets go, before the still press could turn into a pan.
  Frame();
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(bot_.holdsCompleted(), trenchTargets + 1);
}

TEST_F(AutoPlayerTest, WinsAStageOneBattle) {
  Start();
  bool tookALine = false;
  while (ui_->levelResult == 0 && ui_->currentTime < 150.0f) {
    Frame();
    const auto& lines = trenches_->GetTrenches();
    for (size_t i = 1; i < lines.size(); ++i) tookALine |= lines[i]->trenchesOwnerPlayer;
  }
  EXPECT_EQ(ui_->levelResult, 1) << "at " << ui_->currentTime;
  EXPECT_TRUE(tookALine);
  EXPECT_GE(spawner_->poseData(true).size(), 10u);
}

TEST_F(AutoPlayerTest, WithEveryKindUnlockedItBuysMostlyMarksmenAndFlamethrowersBackedByTheOthers) {
  for (int k = 0; k < 5; ++k) game::SaveLoadManager::SetCardUpgradedLevel(true, k, 1);
  Start();
  std::array<int, 5> bought{};
  while (ui_->currentTime < 60.0f && ui_->levelResult == 0) {
    const size_t before = spawner_->poseData(true).size();
    Frame();
    if (spawner_->poseData(true).size() == before) continue;
    // The newcomer is the last soldier under the player's side.
    engine::Transform* last =
        spawner_->PlayerSoldierParent->GetChild(spawner_->PlayerSoldierParent->childCount() - 1);
    ASSERT_NE(last, nullptr);
    ++bought[static_cast<size_t>(last->gameObject().GetComponent<game::SoldierBehaviour>()->soldierIndex)];
  }
  EXPECT_GE(std::count_if(bought.begin(), bought.end(), [](int n) { return n > 0; }), 3);
  EXPECT_GT(bought[3] + bought[4], bought[0] + bought[1] + bought[2])
      << bought[0] << " " << bought[1] << " " << bought[2] << " " << bought[3] << " " << bought[4];
}

// With every card at level 3 (the marksman's at the level given) and money to spare, what
// the bot buys in 20 s against an opponent that has fielded six soldiers of one kind.
std::array<int, 5> AutoPlayerTest::BoughtAgainst(int enemyKind, int marksmanLevel) {
  for (int k = 0; k < 5; ++k) game::SaveLoadManager::SetCardUpgradedLevel(true, k, k == 3 ? marksmanLevel : 3);
  Start();
  std::array<int, 5> bought{};
  while (!ui_->levelStarted && ui_->currentTime < 10.0f) Frame();
  for (int i = 0; i < 6; ++i) spawner_->SpawnSoldier(enemyKind, false);
  const float until = ui_->currentTime + 20.0f;
  while (ui_->currentTime < until && ui_->levelResult == 0) {
    game::SaveLoadManager::SetMoney(1000);
    const size_t before = spawner_->poseData(true).size();
    Frame();
    if (spawner_->poseData(true).size() == before) continue;
    engine::Transform* last =
        spawner_->PlayerSoldierParent->GetChild(spawner_->PlayerSoldierParent->childCount() - 1);
    if (!last) continue;
    ++bought[static_cast<size_t>(last->gameObject().GetComponent<game::SoldierBehaviour>()->soldierIndex)];
  }
  return bought;
}

TEST_F(AutoPlayerTest, BuysFewOfAKindWhoseCardLagsTwoLevels) {
  const std::array<int, 5> bought = BoughtAgainst(0, 1);
  const int all = bought[0] + bought[1] + bought[2] + bought[3] + bought[4];
  EXPECT_GT(all, 8);
  EXPECT_LE(5 * bought[3], all)
      << bought[0] << " " << bought[1] << " " << bought[2] << " " << bought[3] << " " << bought[4];
}

TEST_F(AutoPlayerTest, StartsTheFirstBattleOfAFreshStoreByPanningAsItsLessonAsks) {
  Start(true);
  auto* tutorial = scene().FindObjectOfType<game::TutorialBehaviour>();
  ASSERT_TRUE(tutorial && tutorial->Tutorial);
  while (!ui_->levelStarted && ui_->currentTime < 10.0f) Frame();
  EXPECT_TRUE(ui_->levelStarted);
  EXPECT_GE(bot_.drags(), 1);
}

}  // namespace
