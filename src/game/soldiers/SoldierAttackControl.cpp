#include "game/soldiers/SoldierAttackControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/CommanderRegistry.h"
#include "game/soldiers/SoldierBehaviour.h"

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

engine::Vector3 SoldierAttackControl::HalfExtents() const {
  return soldierIndex >= 0 && soldierIndex < static_cast<int>(size.size())
             ? size[static_cast<size_t>(soldierIndex)] * 0.5f
             : engine::Vector3(0.0f);
}

int SoldierAttackControl::Query(int layerMask) {
  engine::Transform& t = transform();
  return engine::Physics::OverlapBox(t.position(), HalfExtents(), t.rotation(), layerMask, hits_);
}

void SoldierAttackControl::CheckRange() {
  if (onAttack) {
    // While attacking only an empty box matters: the first shape found settles it.
    engine::Transform& t = transform();
    bool any = engine::Physics::OverlapBoxAny(t.position(), HalfExtents(), t.rotation(), EnemyLayer,
                                              [](engine::Collider&) { return true; });
    if (!any) AttackFinished();
    return;
  }
  if (Query(EnemyLayer) == 0) return;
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

bool SoldierAttackControl::CommanderInBox(bool& any) {
  engine::Transform& t = transform();
  const bool found = scene().System<CommanderRegistry>().AnyInBox(
      engine::OrientedBox::From(t.position(), HalfExtents(), t.rotation()), AllianceLayer);
  any = any || found;
  return found;
}

void SoldierAttackControl::CheckCommander() {
  // The rule needs only whether the box holds a living commander and, when one was there
  // before, whether it still holds anything at all.
  bool any = false;
  bool commander = CommanderInBox(any);
  if (!haveCommander) {
    if (!commander) return;
    haveCommander = true;
    if (!AddedBuff) AddRemoveTrenchBuff(true);
    return;
  }
  if (commander) return;
  if (!any) {
    engine::Transform& t = transform();
    any = engine::Physics::OverlapBoxAny(t.position(), HalfExtents(), t.rotation(), AllianceLayer,
                                         [](engine::Collider&) { return true; });
  }
  if (!any) return;  // an empty box changes nothing
  haveCommander = false;
  if (AddedBuff) AddRemoveTrenchBuff(false);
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
    soldier_Behaviour->RemoveBuff(static_cast<float>(-trenchBuffDamage),
                                  static_cast<float>(-trenchBuffDefence));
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
