#include "game/soldiers/SoldierAttackControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierType.h"

namespace game {
namespace {
SoldierBehaviour* LivingSoldier(engine::Collider* c) {
  if (!c->gameObject().CompareTag("Soldier")) return nullptr;
  auto* s = c->gameObject().GetComponent<SoldierBehaviour>();
  return s && !s->isDead ? s : nullptr;
}
}  // namespace

void SoldierAttackControl::Start() {
  soldier_Behaviour = gameObject().GetComponent<SoldierBehaviour>();
  StartCoroutine(StartControlDelay());
}

engine::Routine SoldierAttackControl::StartControlDelay() {
  co_await engine::WaitForSeconds(0.5);
  start = true;
}

void SoldierAttackControl::Update() {
  if (!start) return;
  if (!stunned) CheckRange();
  CheckCommander();
}

int SoldierAttackControl::Query(int layerMask) {
  engine::Vector3 extents = soldierIndex >= 0 && soldierIndex < static_cast<int>(size.size())
                                ? size[static_cast<size_t>(soldierIndex)]
                                : engine::Vector3(0.0f);
  engine::Transform& t = transform();
  return engine::Physics::OverlapBox(t.position(), extents * 0.5f, t.rotation(), layerMask, hits_);
}

void SoldierAttackControl::CheckRange() {
  if (Query(EnemyLayer) == 0) {
    if (onAttack) AttackFinished();
    return;
  }
  if (onAttack) return;
  for (engine::Collider* c : hits_) {
    if (SoldierBehaviour* enemy = LivingSoldier(c)) {
      StopCoroutine(currentAttack);
      currentAttack = StartCoroutine(DelayedAttack(engine::Ref<SoldierBehaviour>(enemy)));
      onAttack = true;
    } else if (c->gameObject().CompareTag("Tower")) {
      TowerFound(c);
    }
  }
}

engine::Routine SoldierAttackControl::DelayedAttack(engine::Ref<SoldierBehaviour> Enemy) {
  co_await engine::WaitForSeconds(0.1);
  // The enemy may have died since; a removed one cannot be aimed at.
  if (Enemy && soldier_Behaviour) soldier_Behaviour->AttackSoldierTrigger(Enemy.get());
}

SoldierBehaviour* SoldierAttackControl::CheckRangeAgain() {
  onAttack = false;
  if (Query(EnemyLayer) == 0) {
    AttackFinished();
    return nullptr;
  }
  for (engine::Collider* c : hits_) {
    if (SoldierBehaviour* enemy = LivingSoldier(c)) {
      onAttack = true;
      return enemy;
    }
    if (c->gameObject().CompareTag("Tower")) {
      onAttack = true;
      return nullptr;
    }
  }
  AttackFinished();
  return nullptr;
}

void SoldierAttackControl::CheckCommander() {
  if (Query(AlianceLayer) == 0) return;
  auto isCommander = [](engine::Collider* c) {
    SoldierBehaviour* s = LivingSoldier(c);
    if (!s) return false;
    auto* type = c->gameObject().GetComponent<SoldierType>();
    return type && type->soldierIndex == 2;
  };
  if (haveCommander) {
    for (engine::Collider* c : hits_)
      if (isCommander(c)) return;
    haveCommander = false;
    if (AddedBuff) AddRemoveTrenchBuff(false);
    return;
  }
  for (engine::Collider* c : hits_) {
    if (!isCommander(c)) continue;
    haveCommander = true;
    if (!AddedBuff) AddRemoveTrenchBuff(true);
  }
}

void SoldierAttackControl::AttackFinished() {
  onAttack = false;
  if (soldier_Behaviour) soldier_Behaviour->AttackEnd();
}

void SoldierAttackControl::AddRemoveTrenchBuff(bool Control) {
  if (!soldier_Behaviour) return;
  if (Control) {
    soldier_Behaviour->AddBuff(static_cast<float>(trenchBuffDamage), static_cast<float>(trenchBuffDefence));
    soldier_Behaviour->CommanderBuff(true);
    AddedBuff = true;
  } else {
    soldier_Behaviour->RemoveBuff(static_cast<float>(-trenchBuffDamage), static_cast<float>(-trenchBuffDefence));
    soldier_Behaviour->CommanderBuff(false);
    AddedBuff = false;
  }
}

void SoldierAttackControl::TowerFound(engine::Collider* c) {
  auto* tower = c->gameObject().GetComponentInParent<TowerBehaviour>();
  if (soldier_Behaviour && tower) soldier_Behaviour->AttackTowerTrigger(tower);
  onAttack = true;
}

}  // namespace game
