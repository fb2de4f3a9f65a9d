#include "game/soldiers/SoldierAttackControl.h"

#include <algorithm>
#include <cstring>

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

const engine::BoxQuery& SoldierAttackControl::RangeBox() {
  // A soldier in a fight stands still, so most frames reuse the box; whether it moved is read
  // from the stamp table, not from its object.
  if (boxCell_ == UINT32_MAX) boxCell_ = transform().stampCell();
  const uint64_t stamp = engine::Transform::WorldChangeStampOf(boxCell_);
  if (stamp == boxStamp_ && soldierIndex == boxIndex_) return box_;
  const engine::Transform& t = transform();
  // One that walks straight on keeps the box's axes.
  const engine::Quaternion rotation = t.rotation();
  if (soldierIndex == boxIndex_ && std::memcmp(&rotation, &boxRotation_, sizeof rotation) == 0)
    box_ = box_.MovedTo(t.position());
  else
    box_ = engine::BoxQuery::Of(engine::OrientedBox::From(t.position(), HalfExtents(), rotation));
  boxStamp_ = stamp;
  boxIndex_ = static_cast<int16_t>(soldierIndex);
  boxRotation_ = rotation;
  return box_;
}

void SoldierAttackControl::CheckRange() {
  if (onAttack) {
    // While attacking only an empty box matters: the first shape found settles it.
    const bool any = engine::Physics::CheckBox(RangeBox(), EnemyLayer, enemyHint_);
    if (!any) AttackFinished();
    return;
  }
  // Each living enemy in the box would in turn become the target, so the last of them in
  // the order of the hits is the one that stays; each tower is told of in its place among
  // them. Only that one soldier and the towers are kept, not the whole list.
  SoldierBehaviour* target = nullptr;
  uint32_t targetOrder = 0;
  towers_.clear();
  engine::Physics::OverlapBoxAny(RangeBox(), EnemyLayer, [&](engine::Collider& c) {
    const uint32_t order = c.creationOrder();
    const engine::GameObject& go = c.gameObject();
    if (go.CompareTag("Soldier")) {
      if (target && order < targetOrder) return false;
      if (SoldierBehaviour* enemy = LivingSoldier(&c)) {
        target = enemy;
        targetOrder = order;
      }
    } else if (go.CompareTag("Tower")) {
      towers_.push_back({order, &c});
    }
    return false;
  });
  std::sort(towers_.begin(), towers_.end(),
            [](const TowerHit& a, const TowerHit& b) { return a.order < b.order; });
  size_t t = 0;
  for (; t < towers_.size() && (!target || towers_[t].order < targetOrder); ++t)
    TowerFound(towers_[t].collider);
  if (target) {
    StopCoroutine(currentAttack);
    currentAttack = StartCoroutine(DelayedAttack(engine::Ref<SoldierBehaviour>(target)));
    onAttack = true;
  }
  for (; t < towers_.size(); ++t) TowerFound(towers_[t].collider);
}

engine::Routine SoldierAttackControl::DelayedAttack(engine::Ref<SoldierBehaviour> Enemy) {
  co_await engine::WaitForSeconds(0.1);
  // The enemy may have died since; a removed one cannot be aimed at.
  if (Enemy && soldier_Behaviour) soldier_Behaviour->AttackSoldierTrigger(Enemy.get());
}

SoldierBehaviour* SoldierAttackControl::CheckRangeAgain() {
  // The first living soldier or tower among the hits, in their order.
  onAttack = false;
  engine::Collider* first = nullptr;
  SoldierBehaviour* enemy = nullptr;
  uint32_t firstOrder = 0;
  engine::Physics::OverlapBoxAny(RangeBox(), EnemyLayer, [&](engine::Collider& c) {
    const uint32_t order = c.creationOrder();
    if (first && order > firstOrder) return false;
    if (SoldierBehaviour* s = LivingSoldier(&c)) {
      first = &c;
      enemy = s;
      firstOrder = order;
    } else if (c.gameObject().CompareTag("Tower")) {
      first = &c;
      enemy = nullptr;
      firstOrder = order;
    }
    return false;
  });
  if (!first) {
    AttackFinished();
    return nullptr;
  }
  onAttack = true;
  return enemy;
}

bool SoldierAttackControl::CommanderInBox(bool& any) {
  if (!commanders_) commanders_ = &scene().System<CommanderRegistry>();
  const bool found = commanders_->AnyInBox(RangeBox(), AllianceLayer, &commanderHint_);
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
  if (!any) any = engine::Physics::CheckBox(RangeBox(), AllianceLayer, allyHint_);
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
