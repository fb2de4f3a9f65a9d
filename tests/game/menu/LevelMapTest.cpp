/*
 * Checks the menu's stage map from the saved progress through to the loaded battle. Tests raise
 * the stage first and then load the menu scene, where the map makes a node for each stage up to
 * three past the current one. Stages count from 1 and stageToggles from 0, so stage s is at s - 1.
 * Build index 0 is the start scene, 1 the menu and 2 to 9 the battles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/LevelMap.h"
#include "support/BattleFixture.h"

namespace {

using game::LevelMap;
using game::SaveLoadManager;

// The scene is (stage - 1) % 8 + 2: stage 9 wraps to 2, and stage 12 gives 11 % 8 + 2 = 5.
TEST(LevelMapStageTest, StagesCycleThroughTheEightBattleScenes) {
  struct Case {
    int stage, scene;
  } cases[] = {{1, 2}, {8, 9}, {9, 2}, {12, 5}, {17, 2}};
  for (const Case& c : cases) EXPECT_EQ(LevelMap::SceneOfStage(c.stage), c.scene) << c.stage;
}

class LevelMapTest : public testing_support::BattleFixture {};

// The front-most UI element at a screen point is this object or one of its children.
bool FrontAt(engine::Vector2 p, const engine::GameObject& g) {
  std::vector<engine::RaycastResult> hits = engine::EventSystem::current()->RaycastAll(p);
  if (hits.empty()) return false;
  // The hit may be a picture or number inside the node, so the walk goes up through the parents
  // until it meets the node or runs out.
  for (const engine::Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
    if (&t->gameObject() == &g) return true;
  return false;
}

TEST_F(LevelMapTest, TheCurrentStageAndTheNextThreeAreInViewAndUncovered) {
  // Keep the stages ascending: the store is not cleared between cases and the loop below can only
  // raise the level. The node count is the stage plus 3.
  struct Case {
    int stage;
    size_t nodes;
  } cases[] = {{1, 4}, {2, 5}, {50, 53}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    while (SaveLoadManager::GetFakeLevel() < c.stage) SaveLoadManager::IncreaseFakeLevel();
    engine::SceneManager::LoadImmediately(1);
    Step(2);
    LevelMap* map = scene().FindObjectOfType<LevelMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->stageToggles.size(), c.nodes);
    for (int s = c.stage; s < c.stage + 4; ++s) {
      engine::GameObject& node = map->stageToggles[static_cast<size_t>(s - 1)]->gameObject();
      const engine::Rect r = engine::RectTransform::Of(node).screenRect();
      // Its middle and both ends, not just part of it.
      for (float f : {0.1f, 0.5f, 0.9f})
        EXPECT_TRUE(FrontAt(engine::Vector2(r.center().x, r.yMin() + f * r.height), node)) << "stage node " << s;
    }
  }
}

TEST_F(LevelMapTest, PlayStoresTheStageAndItsSceneAndLoadsItOnce) {
  while (SaveLoadManager::GetFakeLevel() < 12) SaveLoadManager::IncreaseFakeLevel();
  engine::SceneManager::LoadImmediately(1);
  Step();
  LevelMap* map = scene().FindObjectOfType<LevelMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->stageText->text, "12");
  ASSERT_EQ(map->stageToggles.size(), 15u);
  EXPECT_TRUE(map->stageToggles[11]->isOn());
  EXPECT_FALSE(map->stageToggles[12]->isOn());
  map->StartBattle();
  // A second press while the first is still waiting must not disturb the start.
  map->StartBattle();
  // The load comes about half a second after the press: at 0.45 s the menu is still active, at
  // 0.55 s the battle is.
  Run(0.45);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 1);
  Run(0.1);
  // The two records differ in kind: the current one holds the stage, 12, and the last one its
  // build index, 5.
  EXPECT_EQ(SaveLoadManager::GetCurrentPlayedLevel(), 12);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 5);
  ASSERT_EQ(engine::SceneManager::activeScene()->buildIndex(), 5);
  // The battle finds itself to be the recorded one and stays.
  Step(2);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 5);
}

TEST_F(LevelMapTest, AFreshStartGoesFromStartUpToTheMenuToTheFirstBattle) {
  engine::SceneManager::LoadImmediately(0);
  Step(2);
  ASSERT_EQ(engine::SceneManager::activeScene()->buildIndex(), 1);
  // The menu scene has only just become active, so it gets one more step before the map is read.
  Step();
  LevelMap* map = scene().FindObjectOfType<LevelMap>();
  ASSERT_EQ(map->stageToggles.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(map->stageToggles[i]->isOn(), i == 0);
    // Nodes cannot be pressed by the player, not even the one that is on.
    EXPECT_FALSE(map->stageToggles[i]->interactable());
    const auto* image = map->stageToggles[i]->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(image->color, i == 0 ? map->PassedLevelSprite.colour : map->NotPassedLevelSprite.colour);
    const auto* number = map->stageToggles[i]->transform().GetChild(1)->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(number->text, std::to_string(i + 1));
  }
  map->StartBattle();
  Run(0.6);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 2);
  EXPECT_EQ(SaveLoadManager::GetCurrentPlayedLevel(), 1);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 2);
}

TEST_F(LevelMapTest, SwitchingAStageOnSelectsItsSceneAndSwitchesTheOthersOff) {
  while (SaveLoadManager::GetFakeLevel() < 3) SaveLoadManager::IncreaseFakeLevel();
  engine::SceneManager::LoadImmediately(1);
  Step();
  LevelMap* map = scene().FindObjectOfType<LevelMap>();
  ASSERT_EQ(map->stageToggles.size(), 6u);
  // Despite its name, currentLevelIndex holds the build index, 4 for stage 3; levelIndex holds the
  // stage number.
  EXPECT_EQ(map->currentLevelIndex, 4);
  map->stageToggles[1]->setIsOn(true);  // stage 2
  EXPECT_EQ(map->currentLevelIndex, 3);
  EXPECT_EQ(map->levelIndex, 2);
  EXPECT_FALSE(map->stageToggles[2]->isOn());
  EXPECT_TRUE(map->stageToggles[1]->isOn());
}

}  // namespace
