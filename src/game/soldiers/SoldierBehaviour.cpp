/*
 * Turns what happens to one soldier into calls on its sibling components. CreateSoldier or
 * CreateTowerSoldier has to run first, since it looks up the component pointers; a call meant for
 * a missing component is skipped. The attack control hands over a target, which raises the
 * "Attack" animation flag, and Attack later carries the damage into the target's Defence. From
 * there the target's combat component lowers its health and, at zero, calls back into Dead. Dead
 * marks the soldier first, then shuts its parts down and schedules the object's removal.
 */
#include "game/soldiers/SoldierBehaviour.h"

#include "game/audio/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/CommanderRegistry.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierType.h"

namespace game {

// towerSoldier is true by default, so CreateSoldier has to clear it before this runs, or the
// soldier would be set up a second time as a tower guard.
void SoldierBehaviour::Start() {
  if (towerSoldier) CreateTowerSoldier();
}

void SoldierBehaviour::GetComponents() {
  engine::GameObject& go = gameObject();
  soldier_Movement = go.GetComponent<SoldierMovement>();
  soldier_AttackControl = go.GetComponent<SoldierAttackControl>();
  soldier_AnimatorController = go.GetComponent<SoldierAnimatorController>();
  soldier_Combat = go.GetComponent<SoldierCombat>();
  soldier_Type = go.GetComponent<SoldierType>();
  soldier_Ragdoll = go.GetComponent<SoldierRagdoll>();
  soldier_HeadParticle = go.GetComponent<SoldierHeadParticleController>();
}

// Index selects the row of combat values and the size of the range box, and is copied into the
// components that keep their own; a side of true is the player's.
void SoldierBehaviour::CreateSoldier(int Index, bool side, float poseX, engine::Vector3 direction) {
  GetComponents();
  towerSoldier = false;
  if (soldier_Type) {
    soldier_Type->soldierIndex = Index;
    soldier_Type->GetObjects();
    soldier_Type->SetSoldierObjects(Index);
  }
  if (soldier_AnimatorController) soldier_AnimatorController->SetCharacterAnim(Index);
  if (soldier_Movement) {
    soldier_Movement->CreateGets(side, poseX, direction, Index);
    soldier_Movement->StartMovement();
  }
  if (soldier_Combat) soldier_Combat->SetValues(Index, side);
  if (soldier_AttackControl) soldier_AttackControl->soldierIndex = Index;
  soldier_Side = side;
  soldierIndex = Index;
  // Index 2 is the commander: only registered soldiers are found when the attack controls look for
  // one to grant their buff.
  if (Index == 2) scene().System<CommanderRegistry>().Add(this);
}

// The index comes from the type component already on the object, or is 0 without one. Unlike
// CreateSoldier, this neither starts movement nor writes soldier_Side.
void SoldierBehaviour::CreateTowerSoldier() {
  GetComponents();
  int index = soldier_Type ? soldier_Type->soldierIndex : 0;
  if (soldier_Type) {
    soldier_Type->GetObjects();
    soldier_Type->SetSoldierObjects(index);
  }
  if (soldier_AnimatorController) soldier_AnimatorController->SetCharacterAnim(index);
  // A tower guard always takes the enemy-side bonus, on whichever tower it stands.
  if (soldier_Combat) soldier_Combat->SetValues(index, false);
  if (soldier_AttackControl) soldier_AttackControl->soldierIndex = index;
  if (soldier_Movement) soldier_Movement->SetSide();
  soldierIndex = index;
  if (index == 2) scene().System<CommanderRegistry>().Add(this);
}

void SoldierBehaviour::StartGame() {
  if (!towerSoldier && soldier_Movement) soldier_Movement->StartMovement();
}

// Only takes aim: the damage comes with Attack, which reads the target kept here. The soldier is
// turned towards where the enemy stands at this moment.
void SoldierBehaviour::AttackSoldierTrigger(SoldierBehaviour* enemy) {
  enemy_Behaviour = enemy;
  if (soldier_Movement) soldier_Movement->StopMovement();
  if (soldier_AnimatorController) soldier_AnimatorController->AnimBool("Attack", true);
  if (soldier_Movement && enemy) soldier_Movement->AttackDirection(0, true, enemy->transform().position());
  // For index 4 the flame runs as long as the attack does, so AttackEnd and Dead both have to put
  // it out.
  if (soldierIndex == 4 && soldier_Combat) soldier_Combat->FlamethrowerEffectSet(true);
}

void SoldierBehaviour::AttackEnd() {
  if (soldier_AnimatorController) soldier_AnimatorController->AnimBool("Attack", false);
  if (soldier_Movement) {
    soldier_Movement->AttackEndMoveControl();
    soldier_Movement->AttackDirection(0, false, engine::Vec3::zero);
  }
  if (soldierIndex == 4 && soldier_Combat) soldier_Combat->FlamethrowerEffectSet(false);
}

// A trench divides the loss by 1.5, so a hit of 30 costs 20. Death can happen inside this call,
// through SetHealthBar, so the striker must write lastBlow beforehand.
void SoldierBehaviour::Defence(float /*AttackPower*/, float AttackValue) {
  if (!soldier_Combat) return;
  float loss = soldier_Combat->inTrench ? AttackValue / 1.5f : AttackValue;
  soldier_Combat->CalculateHealth(loss);
  soldier_Combat->SetHealthBar();
}

// Kinds 0 and 1 kill outright and ignore bombDamage; the other three pass it on as a health loss,
// and an unknown index does nothing.
void SoldierBehaviour::BombEffect(int BombIndex, float bombDamage) {
  switch (BombIndex) {
    case 0:
    case 1:
      Dead();
      break;
    case 2:
      Poisoned(bombDamage);
      break;
    case 3:
      Stun(true, bombDamage);
      break;
    case 4:
      ShieldBroke(bombDamage);
      break;
    default:
      break;
  }
}

void SoldierBehaviour::EnumeratorStartController(engine::Routine routine) {
  StopCoroutine(InvokeWait);
  InvokeWait = StartCoroutine(std::move(routine));
}

void SoldierBehaviour::Poisoned(float bombDamage) {
  PoisonEffect(true);
  if (soldier_Combat) {
    soldier_Combat->CalculateHealth(bombDamage);
    soldier_Combat->SetHealthBar();
  }
  EnumeratorStartController(WaitPoison());
  if (soldier_HeadParticle) soldier_HeadParticle->PlaySelectedParticle("Poison");
}

engine::Routine SoldierBehaviour::WaitPoison() {
  co_await engine::WaitForSeconds(engine::Random::Range(2, 5));
  // A draw of 9 kills the soldier once the wait is over; any other draw clears the effect and puts
  // the speed back.
  if (engine::Random::Range(0, 10) == 9)
    Dead();
  else
    PoisonEffect(false);
}

// The speed is set to a fixed 2 or 4, not scaled, so poisoning twice does not slow the soldier
// further, and any other speed it had is overwritten.
void SoldierBehaviour::PoisonEffect(bool value) {
  if (soldier_Type) soldier_Type->SetPoisonEffect(value);
  if (soldier_Movement) soldier_Movement->speed = value ? 2.0f : 4.0f;
}

// While stunned is set, the attack control skips its search for enemies but still checks for a
// commander. bombDamage counts only when value is true, which is why WaitStun can pass 0.
void SoldierBehaviour::Stun(bool value, float bombDamage) {
  if (value) {
    if (soldier_AttackControl) soldier_AttackControl->stunned = true;
    if (soldier_AnimatorController) soldier_AnimatorController->AnimTrigger("Stun");
    if (soldier_HeadParticle) soldier_HeadParticle->PlaySelectedParticle("Stun");
    if (soldier_Combat) {
      soldier_Combat->CalculateHealth(bombDamage);
      soldier_Combat->SetHealthBar();
    }
    EnumeratorStartController(WaitStun());
  } else {
    if (soldier_AttackControl) soldier_AttackControl->stunned = false;
    if (soldier_AnimatorController) soldier_AnimatorController->AnimTrigger("Idle");
  }
}

engine::Routine SoldierBehaviour::WaitStun() {
  co_await engine::WaitForSeconds(2.0);
  Stun(false, 0.0f);
}

// Starts no wait, unlike poison and stun, so no timer brings back the skin or the defence value.
void SoldierBehaviour::ShieldBroke(float bombDamage) {
  if (soldier_Type) soldier_Type->CloseSkin();
  if (soldier_HeadParticle) soldier_HeadParticle->PlaySelectedParticle("ShieldBroke");
  if (soldier_Combat) {
    soldier_Combat->defenceValue = 0.0f;
    soldier_Combat->CalculateHealth(bombDamage);
    soldier_Combat->SetHealthBar();
  }
}

void SoldierBehaviour::Dead() {
  // Set before anything else, because range checks and other soldiers' Attack read it to pass over
  // a dead soldier whose object still exists.
  isDead = true;
  if (soldier_Movement) soldier_Movement->DeadRemoveTrenches();
  if (soldier_Ragdoll) soldier_Ragdoll->Ragdollonoff(true, soldier_Side);
  if (soldier_Type) soldier_Type->DeadMatEffect();
  if (soldier_Combat) soldier_Combat->Dead();
  if (soldier_HeadParticle) soldier_HeadParticle->AllClose();
  if (soldierIndex == 4 && soldier_Combat) soldier_Combat->FlamethrowerEffectSet(false);
  CloseScripts();
  if (AudioManager* audio = AudioManager::Current()) audio->PlayIfIdle("death");
  // The killer is whatever lastBlow holds; if nothing wrote it, the trace says "unknown" with kind
  // -1. A tower soldier's entry also carries "guards".
  if (engine::Trace::Enabled()) {
    const char* side = soldier_Side ? "player" : "enemy";
    const char* killerSide = lastBlow.side ? "player" : "enemy";
    if (towerSoldier)
      engine::Trace::Emit("death", {{"side", side}, {"kind", soldierIndex}, {"killer", lastBlow.by},
                                    {"killer_kind", lastBlow.kind}, {"killer_side", killerSide}, {"guards", side}});
    else
      engine::Trace::Emit("death", {{"side", side}, {"kind", soldierIndex}, {"killer", lastBlow.by},
                                    {"killer_kind", lastBlow.kind}, {"killer_side", killerSide}});
  }
  // The delay keeps the body in the scene for a while, so a valid reference to a soldier does not
  // mean that it lives.
  scene().Destroy(gameObject(), 2.0f);
}

void SoldierBehaviour::CloseScripts() {
  if (soldier_Movement) soldier_Movement->setEnabled(false);
  if (soldier_AttackControl) soldier_AttackControl->setEnabled(false);
  if (soldier_Combat) soldier_Combat->setEnabled(false);
  if (soldier_AnimatorController) soldier_AnimatorController->setEnabled(false);
  if (soldier_Type) soldier_Type->setEnabled(false);
}

void SoldierBehaviour::AddBuff(float attack, float defence) {
  if (!soldier_Combat) return;
  soldier_Combat->damageValue += attack;
  soldier_Combat->defenceValue += defence;
}

// Adds what it is given, so the caller must pass negated amounts: a buff of 5 is taken off with
// -5, as AddRemoveTrenchBuff does.
void SoldierBehaviour::RemoveBuff(float attack, float defence) { AddBuff(attack, defence); }

void SoldierBehaviour::CommanderBuff(bool value) {
  if (soldier_HeadParticle) soldier_HeadParticle->ParticleOpenClose(value, "CommanderBuff");
}

void SoldierBehaviour::SetTrench(bool value) {
  if (soldier_HeadParticle) soldier_HeadParticle->ParticleOpenClose(value, "TrenchShield");
  // Defence reads this flag to lessen each hit for as long as the soldier stays in the trench.
  if (soldier_Combat) soldier_Combat->inTrench = value;
}

void SoldierBehaviour::HitEffect() {
  if (soldier_Type) soldier_Type->HitEffect();
}


// Targets are tried in order: the held soldier if alive, then the held tower, then a fresh look
// into the range box. AttackPower is only handed along; a soldier's loss comes from AttackValue.
void SoldierBehaviour::Attack(float AttackPower, float AttackValue) {
  const Blow blow{"soldier", soldierIndex, soldier_Side};
  if (enemy_Behaviour && !enemy_Behaviour->isDead) {
    // Written before Defence, since the blow may kill at once and Dead reports it.
    enemy_Behaviour->lastBlow = blow;
    enemy_Behaviour->Defence(AttackPower, AttackValue);
  } else if (tower_Behaviour) {
    ShootTower();
  } else {
    enemy_Behaviour = soldier_AttackControl ? soldier_AttackControl->CheckRangeAgain() : nullptr;
    SoldierBehaviour* enemy = enemy_Behaviour.get();
    // CheckRangeAgain gives null for an empty box, having ended the attack itself, and also when a
    // tower comes first. Either way this shot ends here without a gun effect.
    if (!enemy || enemy->isDead) return;
    if (soldier_Movement) soldier_Movement->AttackDirection(0, true, enemy->transform().position());
    enemy->lastBlow = blow;
    enemy->Defence(AttackPower, AttackValue);
  }
  if (soldier_Combat && soldier_Type) soldier_Combat->GunEffect(soldier_Type->ParticlePose);
}

// Attack tests tower_Behaviour before calling this, and the pointer is used here without another
// test. Towers lose the floored damageValue, while soldiers are hit with attackValue.
void SoldierBehaviour::ShootTower() {
  // The tower reports the hit in the battle trace itself.
  tower_Behaviour->TakeDamage(soldier_Combat ? soldier_Combat->GetDamage() : 0);
}

// CheckRange calls this for each tower it finds, without the short delay a soldier target gets, so
// the last one stays. Attack still prefers a living enemy soldier over it.
void SoldierBehaviour::AttackTowerTrigger(TowerBehaviour* enemyTower) {
  tower_Behaviour = enemyTower;
  if (soldier_Movement) soldier_Movement->StopMovement();
  if (soldier_AnimatorController) soldier_AnimatorController->AnimBool("Attack", true);
  if (soldier_Movement && enemyTower)
    soldier_Movement->AttackDirection(0, true, enemyTower->transform().position());
  if (soldierIndex == 4 && soldier_Combat) soldier_Combat->FlamethrowerEffectSet(true);
}

}  // namespace game
