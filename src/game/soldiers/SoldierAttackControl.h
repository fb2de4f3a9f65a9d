#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/soldiers/CommanderRegistry.h"

namespace engine {
class Collider;
}

namespace game {

class CommanderRegistry;
class SoldierBehaviour;

// Decides when a soldier starts and stops attacking and what it attacks, by looking into
// its range box every frame; also keeps the commander aura up to date.
class SoldierAttackControl : public engine::Behaviour {
  // What every frame's checks read comes first and together, so a frame touches few lines
  // of each soldier's copy.
 public:
  bool start = false;
  bool stunned = false;
  bool onAttack = false;
  bool haveCommander = false;
  bool AddedBuff = false;

 private:
  int16_t boxIndex_ = -1;  // the soldier index the box was made for

 public:
  int soldierIndex = 0;
  int EnemyLayer = 0;
  int AllianceLayer = 0;

 private:
  // What every frame's checks read, laid out so that with the fields above they take two
  // cache lines after the object's first: these, then the commander hint with the part of the
  // box a check of it reads. The hints are what answered the box's last checks, tried first
  // the next time.
  uint32_t boxCell_ = UINT32_MAX;  // the transform's stamp cell, once looked up
  uint64_t boxStamp_ = 0;
  engine::PhysicsWorld::QueryHint enemyHint_;
  CommanderRegistry* commanders_ = nullptr;  // the scene's, found at the first check
  CommanderRegistry::Hint commanderHint_;
  engine::BoxQuery box_;
  // What a walking soldier's frame reads besides: the turn the box was made for (on the line
  // of the box's rest) and the towers a look into the box found (the next line).
  engine::Quaternion boxRotation_{1, 0, 0, 0};
  struct TowerHit {
    uint32_t order;
    engine::Collider* collider;
  };
  std::vector<TowerHit> towers_;
  engine::PhysicsWorld::QueryHint allyHint_;

 public:
  std::vector<engine::Vector3> size;  // full extents of the range box, per soldier index
  SoldierBehaviour* soldier_Behaviour = nullptr;
  engine::Coroutine currentAttack;
  int trenchBuffDamage = 0;
  int trenchBuffDefence = 0;

  void Start() override;
  void Update() override;

  void CheckRange();
  SoldierBehaviour* CheckRangeAgain();
  void CheckCommander();
  void AttackFinished();
  void AddRemoveTrenchBuff(bool Control);

  engine::Routine StartControlDelay();
  engine::Routine DelayedAttack(engine::Ref<SoldierBehaviour> Enemy);

 private:
  engine::Vector3 HalfExtents() const;
  // The range box where the soldier stands now, made again only when it moved or turned.
  const engine::BoxQuery& RangeBox();
  // Whether a living commander of the own side is in the range box; sets `any` when the
  // box is known to hold something.
  bool CommanderInBox(bool& any);
  void TowerFound(engine::Collider* c);
};

}  // namespace game
