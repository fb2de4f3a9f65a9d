/*
 * Checks how soldiers are given a lane, a starting direction and a parent, and what the spawner
 * does with them afterwards. Lanes are drawn at random from a grid of tenths, with a separate
 * history per side, and a spawned soldier carries its lane and the direction derived from it. The
 * later tests cover bomb aiming, the end of a battle and the trace lines for spawns and deaths.
 * Many checks depend on no frame having run since the call they look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "game/soldiers/SoldierFixture.h"
#include "support/TempDir.h"

namespace {

using engine::Vector3;
using game::SoldierBehaviour;
using game::SpawnManager;

class SpawnManagerTest : public testing_support::SoldierFixture {};

// The x part is the sign of the lane for the player and the opposite sign for the enemy, while z
// stays 1. Lane 2.3 gives (1, 0, 1) for the player and (-1, 0, 1) for the enemy; lane 0 gives no
// sideways part on either side.
TEST_F(SpawnManagerTest, FirstDirectionHeadsForTheLaneOnEitherSide) {
  struct Case {
    float lane;
    bool side;
    Vector3 dir;
  } cases[] = {
      {0.0f, true, {0, 0, 1}},   {0.0f, false, {0, 0, 1}},  {2.3f, true, {1, 0, 1}},
      {2.3f, false, {-1, 0, 1}}, {-2.3f, true, {-1, 0, 1}}, {-2.3f, false, {1, 0, 1}},
      {-6.0f, true, {-1, 0, 1}}, {5.9f, false, {-1, 0, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpawnManager::DirectionFor(c.lane, c.side), c.dir) << c.lane << (c.side ? " player" : " enemy");
  // And what the spawner hands a soldier is that direction for its lane, at its base.
  for (bool side : {true, false}) {
    // lastPoseX holds the lane of the latest spawn, so it has to be read before the next one. The
    // soldier itself still stands on its base, not in its lane, because no frame has run.
    SoldierBehaviour* s = spawner_->SpawnSoldier(3, side);
    EXPECT_EQ(s->soldier_Movement->firstDirection, SpawnManager::DirectionFor(spawner_->lastPoseX(), side));
    EXPECT_EQ(s->soldier_Movement->firstPoseX, spawner_->lastPoseX());
    EXPECT_EQ(s->transform().position(), side ? layout_.playerBase : layout_.enemyBase);
    EXPECT_EQ(s->transform().parent(), side ? spawner_->PlayerSoldierParent : spawner_->EnemySoldierParent);
    EXPECT_EQ(s->soldierIndex, 3);
    EXPECT_EQ(s->soldier_Side, side);
    EXPECT_TRUE(spawner_->Bases[side ? 0 : 1]->GetComponent<engine::Animator>()->IsTriggerSet("Open"));
  }
}

// Three draws can always keep their distance: the grid from -6.0 to 5.9 has 120 lanes, and an
// earlier lane rules out at most 21 of them (itself and ten on each side). The third draw
// therefore still has at least 78 to choose from.
TEST_F(SpawnManagerTest, NewLanesKeepMoreThanOneUnitFromTheSidesEarlierLanesAndNeverRepeat) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    SpawnManager fresh;  // empty histories, as at the start of a battle
    engine::Random::InitState(seed);
    for (int i = 0; i < 3; ++i) fresh.DataControl(false);
    const auto& h = fresh.poseData(false);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_TRUE(fresh.poseData(true).empty()) << "each side keeps its own history";
    for (size_t i = 0; i < h.size(); ++i) {
      // A lane must be a whole number of tenths.
      EXPECT_EQ(std::round(h[i] * 10.0f), h[i] * 10.0f);
      EXPECT_TRUE(h[i] >= -6.0f && h[i] <= 5.9f) << h[i];
      for (size_t j = 0; j < i; ++j) EXPECT_GT(std::fabs(h[i] - h[j]), 1.0f) << "seed " << seed;
    }
  }
  // This many draws use up the whole grid, so the spacing of more than one unit cannot last, but
  // uniqueness must. The set drops duplicates, so a size of 120 proves there were none.
  for (int i = 0; i < 120; ++i) spawner_->DataControl(true);
  std::set<float> lanes(spawner_->poseData(true).begin(), spawner_->poseData(true).end());
  EXPECT_EQ(lanes.size(), 120u) << "crowded or not, a lane is never handed out twice";
}

TEST_F(SpawnManagerTest, OnceEveryLaneIsTakenTheLeastRecentlyUsedOneIsReused) {
  for (int i = 0; i < 120; ++i) spawner_->DataControl(false);
  // This has to be a copy, because the history keeps growing during the later draws.
  const std::vector<float> firstRound = spawner_->poseData(false);
  SoldierBehaviour* s121 = spawner_->SpawnSoldier(0, false);
  ASSERT_NE(s121, nullptr);
  EXPECT_EQ(spawner_->lastPoseX(), firstRound[0]);
  // The history holds 121 lanes here; 378 draws and one more spawn bring it to 500. From index 120
  // on, the first round repeats in order: the last entry, index 499, equals entry 499 % 120 = 19.
  for (int i = 121; i < 499; ++i) spawner_->DataControl(false);
  SoldierBehaviour* s500 = spawner_->SpawnSoldier(0, false);
  ASSERT_NE(s500, nullptr);
  const auto& h = spawner_->poseData(false);
  ASSERT_EQ(h.size(), 500u);
  for (size_t i = 120; i < h.size(); ++i) ASSERT_EQ(h[i], firstRound[i % 120]) << "soldier " << i + 1;
}

TEST_F(SpawnManagerTest, EnemySkillsCreateNothingAndPlayerBombsAimAtTheNearestLivingEnemy) {
  size_t objects = scene().objectCount();
  spawner_->SpawnSkill(0, false);
  EXPECT_EQ(scene().objectCount(), objects);
  EXPECT_TRUE(spawner_->poseData(true).empty());

  // The argument is the side that drops the bomb. With no target on the field, the mark lies 8
  // units in front of the opposing tower, on the centre line.
  EXPECT_EQ(spawner_->CalculateBombPose(true), Vector3(0, 0, layout_.enemyTower.z - 8.0f));
  EXPECT_EQ(spawner_->CalculateBombPose(false), Vector3(0, 0, layout_.playerTower.z + 8.0f));
  SoldierBehaviour& far = Spawn(0, false, {3, 0, 30});
  Spawn(0, false, {-2, 0, layout_.enemyTower.z - 2.0f});
  SoldierBehaviour& nearest = Spawn(0, false, {1, 0, 24});
  // Nearest means the smallest z for the player's bombs, so 24 wins over 30. Only z is taken from
  // the target: the soldier stands at x = 1, yet the mark stays at x = 0.
  EXPECT_EQ(spawner_->CalculateBombPose(true), Vector3(0, 0, 24));
  // A dead soldier stops counting as a target at once, before any frame runs.
  nearest.Dead();
  EXPECT_EQ(spawner_->CalculateBombPose(true), Vector3(0, 0, 30));
  // Only the last living one, beyond the tower's front: it still wins over the tower mark.
  far.Dead();
  EXPECT_EQ(spawner_->CalculateBombPose(true), Vector3(0, 0, layout_.enemyTower.z - 2.0f));
  Spawn(0, true, {0, 0, 5});
  Spawn(0, true, {0, 0, 12});
  // Seen from the enemy's end the order is reversed, so the greater z of 12 is the nearer one.
  EXPECT_EQ(spawner_->CalculateBombPose(false), Vector3(0, 0, 12));
}

TEST_F(SpawnManagerTest, KillAllTakesOnlyTheLosersAndWinnersStandStillEvenWhenDying) {
  std::vector<SoldierBehaviour*> players, enemies;
  for (int i = 0; i < 3; ++i) {
    players.push_back(spawner_->SpawnSoldier(i, true));
    enemies.push_back(spawner_->SpawnSoldier(i, false));
  }
  // One soldier of each side dies beforehand and is still in the scene half a second later, so
  // both calls below also meet a soldier that is already dying.
  enemies[0]->Dead();
  players[1]->Dead();
  StepSeconds(0.5);
  spawner_->KillAllSoldiers(false);
  spawner_->WinnerSoldiers(true);
  for (SoldierBehaviour* e : enemies) EXPECT_TRUE(e->isDead);
  for (SoldierBehaviour* p : players) {
    // The player soldier that died earlier stays the only dead one on its side, yet it is stopped
    // and given the win trigger like the others.
    EXPECT_EQ(p->isDead, p == players[1]);
    EXPECT_EQ(p->soldier_Movement->speed, 0.0f);
    EXPECT_TRUE(p->soldier_AnimatorController->anim->IsTriggerSet("Win"));
  }
  Vector3 at = players[0]->transform().position();
  StepSeconds(1.0);
  EXPECT_EQ(players[0]->transform().position(), at);
  // By now the dead soldiers have been removed, so the last checks count children and no longer
  // touch the soldier pointers.
  StepSeconds(2.0);
  EXPECT_TRUE(spawner_->EnemySoldierParent->children().empty()) << "the dead are removed";
  EXPECT_EQ(spawner_->PlayerSoldierParent->childCount(), 2);
}

TEST_F(SpawnManagerTest, TraceRecordsEachSpawnWithItsLaneAndEachDeathWithItsSide) {
  testing_support::TempDir dir;
  std::string path = (dir / "trace.jsonl").string();
  ASSERT_TRUE(engine::Trace::Open(path, nullptr));
  SoldierBehaviour* s = spawner_->SpawnSoldier(4, false);
  s->BombEffect(0, 0.0f);
  // Closing first makes sure that both lines are in the file before it is read.
  engine::Trace::Close();
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // An ASSERT, because the checks below index both entries.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["ev"], "spawn");
  EXPECT_EQ(lines[0]["side"], "enemy");
  EXPECT_EQ(lines[0]["kind"], 4);
  EXPECT_FLOAT_EQ(lines[0]["x"].get<float>(), spawner_->lastPoseX());
  EXPECT_EQ(lines[1]["ev"], "death");
  EXPECT_EQ(lines[1]["side"], "enemy");
  EXPECT_EQ(lines[1]["kind"], 4);
}

}  // namespace
