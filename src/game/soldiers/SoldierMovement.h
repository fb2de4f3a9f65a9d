#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace game {

class SoldierAnimatorController;
class SoldierBehaviour;
class TrenchesControl;

// Moves one soldier: the first move to its lane, running along z, sliding into a trench
// and hopping out of it, and the model's facing.
class SoldierMovement : public engine::Behaviour {
 public:
  // Set through StartMovement and StopMovement: a soldier that stands has no per-frame call.
  bool move = false;
  bool firstMove = false;
  float speed = 4.0f;
  int direction = 1;
  engine::AnimationCurve jumpCurve;
  int soldierIndex = 0;

  SoldierAnimatorController* animController = nullptr;
  SoldierMovement* soldier = nullptr;
  SoldierBehaviour* soldier_Behaviour = nullptr;
  engine::Ref<TrenchesControl> currentTrenches;
  engine::GameObject* stickman = nullptr;

  engine::Coroutine trenchMovementRoutine;
  engine::Vector3 targetPosTrench{0.0f};
  engine::Vector3 oldPose{0.0f};
  engine::Vector3 firstDirection{0.0f};
  engine::Vector3 mainDirection{0.0f};
  float firstPoseX = 0.0f;
  float TrenchMovementSpeed = 2.0f;
  float startZValue = 0.0f;
  bool in_Trenches = false;
  bool create = false;
  bool player = true;
  bool AddedBuff = false;

  SoldierMovement() { SetIdle(true); }
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void GetComponents();
  void CreateGets(bool player_enemy, float first_PoseX, engine::Vector3 dir, int index);
  void SetSide();
  void StartMovement();
  void StopMovement();
  void SoldierFirstMove();
  void SoldierMove();
  void InTrenches();
  void OutTrenches();
  void JumpTrigger();
  void SetDirection(int value);
  void AttackDirection(int soldierIndex, bool control, engine::Vector3 EnemyPose);
  void AttackEndMoveControl();
  void DeadRemoveTrenches();
  void SetStickmanRot(engine::Vector3 TargetDirection);
  void TrenchMovement(bool In_Out);
  void AddRemoveTrenchBuff(bool Control);

  engine::Routine TrenchMoveRoutine(bool Control);

  // Trench entry from a volume tagged "Trenches" (the trigger callback calls this).
  void EnterTrench(TrenchesControl* trench);

 private:
  // A trench in pass mode sends a settled soldier straight on towards higher z.
  void PassOnIfOpen();
};

}  // namespace game
