/*
 * Places soldiers and skills and closes a level for the soldiers left on the field. SpawnSoldier
 * creates the object, then SetFirstPose draws a lane through DataControl and turns it into a
 * direction; both travel through firstPoseX and firstDirection, which hold the latest spawn of
 * either side. The lane histories grow by one entry per spawn and are emptied in Start. SpawnSkill
 * aims through CalculateBombPose, which scans the living soldiers of the other side.
 */
#include "game/battlefield/SpawnManager.h"

#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/SpawnerAnimatorController.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"

namespace game {

void SpawnManager::Start() {
  BasesAnim.assign(Bases.size(), nullptr);
  towers = scene().FindGameObjectsWithTag("Tower");
  for (engine::GameObject* t : towers) {
    if (t->layer() == 10) playerTower = t;
    if (t->layer() == 9) enemyTower = t;
  }
  for (size_t i = 0; i < Bases.size(); ++i)
    BasesAnim[i] = Bases[i] ? Bases[i]->GetComponent<engine::Animator>() : nullptr;
  spawner_Animator_Controller = gameObject().GetComponent<SpawnerAnimatorController>();
  playerPoseData.clear();
  enemyPoseData.clear();
}

SoldierBehaviour* SpawnManager::SpawnSoldier(int SoldierIndex, bool side) {
  const engine::Template& t = side ? SoldierTemplate : EnemySoldierTemplate;
  size_t base = side ? 0 : 1;
  engine::Vector3 at =
      base < Bases.size() && Bases[base] ? Bases[base]->transform().position() : engine::Vec3::zero;
  engine::GameObject& go =
      scene().Instantiate(t, at, t.rotation, side ? PlayerSoldierParent : EnemySoldierParent);
  // Has to come before CreateSoldier, which is passed the lane and direction written here.
  SetFirstPose(side);
  auto* soldier = go.GetComponent<SoldierBehaviour>();
  if (soldier) soldier->CreateSoldier(SoldierIndex, side, firstPoseX, firstDirection);
  if (base < BasesAnim.size() && BasesAnim[base]) BasesAnim[base]->SetTrigger("Open");
  if (engine::Trace::Enabled())
    engine::Trace::Emit("spawn",
                        {{"side", side ? "player" : "enemy"}, {"kind", SoldierIndex}, {"x", firstPoseX}});
  return soldier;
}

void SpawnManager::SetFirstPose(bool side) {
  DataControl(side);
  firstDirection = DirectionFor(firstPoseX, side);
}

// Lane 2.5 gives (1, 0, 1) for the player and (-1, 0, 1) for the enemy; the vector isn't
// normalised.
engine::Vector3 SpawnManager::DirectionFor(float x, bool side) {
  if (x == 0.0f) return engine::Vector3(0, 0, 1);
  bool right = x > 0.0f;
  if (!side) right = !right;  // the enemy runs the other way, so its sideways sign flips
  return engine::Vector3(right ? 1.0f : -1.0f, 0.0f, 1.0f);
}

float SpawnManager::DrawLane() { return static_cast<float>(engine::Random::Range(-60, 60)) / 10.0f; }

// Walks from the newest entry back and notes a lane the first time it turns up, so the last one
// noted has the oldest latest use. For 1, 2, 1, 3 it notes 3, 1, 2 and returns 2.
float SpawnManager::LeastRecentlyUsedLane(const std::vector<float>& history) {
  std::array<bool, kLaneCount> seen{};
  float oldest = history.empty() ? 0.0f : history.back();
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    // Maps lane -6.0 to 0 and 5.9 to 119; rounding absorbs the float error of tenths.
    int r = static_cast<int>(std::lround(*it * 10.0f)) + 60;
    if (r < 0 || r >= kLaneCount || seen[static_cast<size_t>(r)]) continue;
    seen[static_cast<size_t>(r)] = true;
    oldest = *it;
  }
  return oldest;
}

void SpawnManager::DataControl(bool side) {
  std::vector<float>& H = side ? playerPoseData : enemyPoseData;
  float x = DrawLane();
  if (!H.empty()) {
    if (H.size() >= static_cast<size_t>(kLaneCount)) {
      // Every lane may be taken: waiting for a fresh one would never end. The lane left
      // alone longest keeps the side spread as evenly as the first round did.
      std::array<bool, kLaneCount> used{};
      int distinct = 0;
      for (float v : H) {
        int r = static_cast<int>(std::lround(v * 10.0f)) + 60;
        if (r >= 0 && r < kLaneCount && !used[static_cast<size_t>(r)]) {
          used[static_cast<size_t>(r)] = true;
          ++distinct;
        }
      }
      if (distinct >= kLaneCount) {
        firstPoseX = LeastRecentlyUsedLane(H);
        // Pushing the lane again makes it the newest, so later spawns cycle through the lanes.
        H.push_back(firstPoseX);
        return;
      }
    }
    int attempts = 0;
    while (true) {
      bool ok = true;
      // The first 11 passes want more than 1.0 between the new lane and those used: with 2.0
      // taken, 2.5 is redrawn and 3.5 stays. After that the field may be too full, so a merely
      // unused lane will do.
      if (attempts <= 10) {
        for (float v : H) {
          if (std::fabs(v - x) <= 1.0f) {
            x = DrawLane();
            ok = false;
            break;
          }
        }
      }
      ++attempts;
      bool restart = false;
      // The exact test starts with the 11th pass; == works because the lanes come from the same R
      // / 10 division. A free lane is sure to exist here, so the redraws can end.
      if (attempts > 10) {
        for (float v : H) {
          if (v == x) {
            x = DrawLane();
            restart = true;
            break;
          }
        }
      }
      if (restart) continue;
      if (ok) break;
    }
  }
  firstPoseX = x;
  H.push_back(x);
}

void SpawnManager::SpawnSkill(int SkillIndex, bool side) {
  if (!side) return;
  if (SkillIndex < 0 || SkillIndex >= static_cast<int>(SkillTemplate.size())) return;
  const engine::Template& t = SkillTemplate[static_cast<size_t>(SkillIndex)];
  engine::GameObject& bomb = scene().Instantiate(t, CalculateBombPose(true), t.rotation);
  MarkBombSide(bomb);
}

engine::Vector3 SpawnManager::CalculateBombPose(bool side) const {
  engine::Transform* parent = side ? EnemySoldierParent : PlayerSoldierParent;
  engine::GameObject* tower = side ? enemyTower : playerTower;
  float z = tower ? tower->transform().position().z + (side ? -8.0f : 8.0f) : 0.0f;
  bool first = true;
  if (parent) {
    for (engine::Transform* child : parent->children()) {
      auto* s = child->gameObject().GetComponent<SoldierBehaviour>();
      if (!s || s->isDead) continue;
      float cz = child->position().z;
      // The first living soldier replaces the tower fallback, even when farther back; later ones
      // win by being nearer the other side. With the enemy tower at z 40 the fallback is 32, and
      // enemies at 35 and 28 give 35, then 28.
      if (first || (side ? cz < z : cz > z)) z = cz;
      first = false;
    }
  }
  return engine::Vector3(0.0f, 0.0f, z);
}

void SpawnManager::KillAllSoldiers(bool side) {
  engine::Transform* parent = side ? PlayerSoldierParent : EnemySoldierParent;
  if (!parent) return;
  // A copy, so the loop holds even if Dead() changes the parent's children.
  std::vector<engine::Transform*> soldiers = parent->children();
  for (engine::Transform* child : soldiers)
    if (auto* s = child->gameObject().GetComponent<SoldierBehaviour>()) {
      s->lastBlow = {"battle_end", -1, !side};
      s->Dead();
    }
}

void SpawnManager::WinnerSoldiers(bool side) {
  engine::Transform* parent = side ? PlayerSoldierParent : EnemySoldierParent;
  if (!parent) return;
  for (engine::Transform* child : parent->children()) {
    engine::GameObject& go = child->gameObject();
    if (auto* anim = go.GetComponent<SoldierAnimatorController>()) anim->AnimTrigger("Win");
    if (auto* move = go.GetComponent<SoldierMovement>()) move->speed = 0.0f;
  }
}

void SpawnManager::MarkBombSide(engine::GameObject& bomb) {
  if (auto* b = bomb.GetComponent<BombBehaviour>()) b->side = true;
}

}  // namespace game
