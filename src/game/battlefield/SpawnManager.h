#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SoldierBehaviour;
class SpawnerAnimatorController;

// The one place where soldiers and skills enter the battlefield, for both sides: it
// creates soldiers at their side's base on lanes that keep them apart, aims skills at
// the enemy's front line, and ends a level for the soldiers of both sides.
class SpawnManager : public engine::Behaviour {
 public:
  // Lanes are R / 10 for R in [-60, 59]: 120 per side.
  static constexpr int kLaneCount = 120;

  // Set by the scene.
  std::vector<engine::GameObject*> Bases;  // [0] the player's, [1] the enemy's
  engine::Template SoldierTemplate, EnemySoldierTemplate;
  std::vector<engine::Template> SkillTemplate;
  engine::Transform* PlayerSoldierParent = nullptr;
  engine::Transform* EnemySoldierParent = nullptr;

  void Start() override;

  SoldierBehaviour* SpawnSoldier(int SoldierIndex, bool side);
  void SpawnSkill(int SkillIndex, bool side);
  engine::Vector3 CalculateBombPose(bool side) const;
  void KillAllSoldiers(bool side);
  void WinnerSoldiers(bool side);
  void SetFirstPose(bool side);
  // The first-move direction for a lane: diagonal towards it, straight on for lane 0.
  static engine::Vector3 DirectionFor(float laneX, bool side);
  void DataControl(bool side);

  // Read by tests and the battle trace.
  float lastPoseX() const { return firstPoseX; }
  engine::Vector3 lastDirection() const { return firstDirection; }
  const std::vector<float>& poseData(bool side) const { return side ? playerPoseData : enemyPoseData; }
  engine::GameObject* PlayerTower() const { return playerTower; }
  engine::GameObject* EnemyTower() const { return enemyTower; }

 private:
  static float DrawLane();
  void MarkBombSide(engine::GameObject& bomb);
  // Once every lane of a side has been handed out, the lane whose last use is oldest.
  static float LeastRecentlyUsedLane(const std::vector<float>& history);

  std::vector<engine::Animator*> BasesAnim;
  std::vector<engine::GameObject*> towers;
  engine::GameObject* playerTower = nullptr;
  engine::GameObject* enemyTower = nullptr;
  std::vector<float> playerPoseData, enemyPoseData;
  float firstPoseX = 0.0f;
  engine::Vector3 firstDirection{0.0f};
  SpawnerAnimatorController* spawner_Animator_Controller = nullptr;
};

}  // namespace game
