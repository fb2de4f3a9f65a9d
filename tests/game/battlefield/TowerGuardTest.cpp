/*
 * Verifies that the soldier on the enemy tower can reach attackers at the spot where they stop to
 * hit that tower. It loads a whole battle, sends one soldier of each of five kinds up each of
 * seven lanes, and tests the guard's range box against the attacker's collider on the frame it
 * stops. Attackers are taken off the field one by one, so a result belongs to a single kind and
 * lane.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "support/BattleFixture.h"

namespace {

using game::SoldierBehaviour;

class TowerGuardTest : public testing_support::BattleFixture {};

// Whether the guard's range box takes in this soldier's body.
// (Checked the moment the attacker stops, before it has worn anything down.)
bool InReach(game::SoldierAttackControl& guard, const engine::GameObject& soldier) {
  // The size table holds full box sizes per soldier index, while the overlap query takes half
  // extents, hence the 0.5. The filter accepts this one soldier, so another body inside the box
  // does not count.
  const engine::Transform& t = guard.transform();
  const engine::Vector3 half = guard.size.at(static_cast<size_t>(guard.soldierIndex)) * 0.5f;
  return engine::Physics::OverlapBoxAny(t.position(), half, t.rotation(), guard.EnemyLayer,
                                        [&soldier](engine::Collider& c) { return &c.gameObject() == &soldier; });
}

TEST_F(TowerGuardTest, TheGuardReachesEveryAttackerKindWhereItStopsToHitTheTower) {
  // The card levels are stored before the battle loads, so they are in place when it is built.
  for (int kind = 0; kind < 5; ++kind) game::SaveLoadManager::SetCardUpgradedLevel(true, kind, 1);
  LoadBattle(2);
  auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
  game::TowerBehaviour* tower = nullptr;
  for (game::TowerBehaviour* t : scene().FindObjectsOfType<game::TowerBehaviour>())
    if (!t->side) tower = t;
  ASSERT_TRUE(spawner && tower && tower->towerSoldier);
  auto& guard = *tower->towerSoldier->gameObject().GetComponent<game::SoldierAttackControl>();
  const float towerZ = tower->transform().position().z;

  for (int kind = 0; kind < 5; ++kind) {
    int stopped = 0;
    for (float x : {-4.5f, -3.0f, -1.5f, 0.0f, 1.5f, 3.0f, 4.5f}) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " lane " + std::to_string(x));
      SoldierBehaviour* s = spawner->SpawnSoldier(kind, true);
      ASSERT_NE(s, nullptr);
      // Past the last trench line, running up its lane; tough enough to get to the tower.
      s->soldier_Movement->firstPoseX = x;
      s->transform().setPosition(engine::Vector3(x, 0.0f, towerZ - 12.0f));
      // Current and maximum health are raised together, so the soldier does not start out as
      // damaged.
      s->soldier_Combat->healthValue = s->soldier_Combat->maxHealth = 1e6f;
      // A soldier has stopped once tower_Behaviour is set. The loop also ends when it gets past
      // the tower's z or after 600 frames; such a lane is not a failure in itself, as long as the
      // kind stops in some other lane.
      for (int frame = 0; frame < 600 && !s->tower_Behaviour && s->transform().position().z < towerZ; ++frame) Step();
      if (s->tower_Behaviour) {
        ++stopped;
        EXPECT_TRUE(InReach(guard, s->gameObject())) << "stopped at z " << s->transform().position().z;
      }
      // Deactivating the soldier and running a frame clears the field before the next lane is
      // tried.
      s->gameObject().SetActive(false);
      Step();
    }
    EXPECT_GT(stopped, 0) << "kind " << kind << " never stopped at the tower";
  }
}

}  // namespace
