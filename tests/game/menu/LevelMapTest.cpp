#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/menu/LevelMap.h"
#include "support/BattleFixture.h"

namespace {

using game::LevelMap;
using game::SaveLoadManager;

TEST(LevelMapStageTest, StagesCycleThroughTheEightBattleScenes) {
  struct Case {
    int stage, scene;
  } cases[] = {{1, 2}, {8, 9}, {9, 2}, {12, 5}, {17, 2}};
  for (const Case& c : cases) EXPECT_EQ(LevelMap::SceneOfStage(c.stage), c.scene) << c.stage;
}

class LevelMapTest : public testing_support::BattleFixture {};

TEST_F(LevelMapTest, PlayStoresTheStageAndItsSceneAndLoadsItOnce) {
  while (SaveLoadManager::GetFakeLevel() < 12) SaveLoadManager::IncreaseFakeLevel();
  engine::SceneManager::LoadImmediately(1);
  Step();
  LevelMap* map = scene().FindObjectOfType<LevelMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->stageText->text, "12");
  map->StartBattle();
  map->StartBattle();
  Run(0.45);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 1);
  Run(0.1);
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
  Step();
  scene().FindObjectOfType<LevelMap>()->StartBattle();
  Run(0.6);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 2);
  EXPECT_EQ(SaveLoadManager::GetCurrentPlayedLevel(), 1);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 2);
}

}  // namespace
