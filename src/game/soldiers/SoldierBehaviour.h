#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class SoldierMovement;
class SoldierAttackControl;
class SoldierAnimatorController;
class SoldierCombat;
class SoldierType;
class SoldierRagdoll;
class SoldierHeadParticleController;
class TowerBehaviour;

// The soldier's root component: ties the other components together, is the entry point
// of the attack cycle, applies skill hits with their timers and runs the death sequence.
class SoldierBehaviour : public engine::Behaviour {
  // What a shot reads of the soldier hit comes first, on the line after the object's first,
  // with what the scans of commanders read; the one that fires reads that line and the next.
 public:
  bool isDead = false;
  bool soldier_Side = false;
  // Only CreateSoldier clears it, so whatever stands in the scene at load is a tower soldier.
  bool towerSoldier = true;
  int soldierIndex = 0;

  SoldierCombat* soldier_Combat = nullptr;
  SoldierType* soldier_Type = nullptr;

  // What struck last, so the battle trace can say who killed a soldier.
  struct Blow {
    const char* by = "unknown";  // "soldier", "skill", "tower_fall" or "battle_end"
    int kind = -1;               // the striking soldier's or skill's index
    bool side = false;           // the striker's side
  };
  Blow lastBlow;

  SoldierAttackControl* soldier_AttackControl = nullptr;
  engine::Ref<SoldierBehaviour> enemy_Behaviour;
  engine::Ref<TowerBehaviour> tower_Behaviour;

  SoldierMovement* soldier_Movement = nullptr;
  SoldierAnimatorController* soldier_AnimatorController = nullptr;
  SoldierRagdoll* soldier_Ragdoll = nullptr;
  SoldierHeadParticleController* soldier_HeadParticle = nullptr;

  // The status slot: the one pending stun-end or poison-end routine.
  engine::Coroutine InvokeWait;

  void Start() override;

  void GetComponents();
  void CreateSoldier(int Index, bool side, float poseX, engine::Vector3 direction);
  void CreateTowerSoldier();
  void StartGame();

  void AttackSoldierTrigger(SoldierBehaviour* enemy);
  void AttackTowerTrigger(TowerBehaviour* enemyTower);
  void AttackEnd();
  void Attack(float AttackPower, float AttackValue);
  void Defence(float AttackPower, float AttackValue);

  void BombEffect(int BombIndex, float bombDamage);
  void Dead();
  void Poisoned(float bombDamage);
  void Stun(bool value, float bombDamage);
  void ShieldBroke(float bombDamage);
  void PoisonEffect(bool value);

  void AddBuff(float attack, float defence);
  void RemoveBuff(float attack, float defence);
  void CommanderBuff(bool value);
  void SetTrench(bool value);
  void HitEffect();
  void CloseScripts();

  engine::Routine WaitPoison();
  engine::Routine WaitStun();

 private:
  // Starting a status-end routine ends the one held before.
  void EnumeratorStartController(engine::Routine routine);
  void ShootTower();
};

}  // namespace game
