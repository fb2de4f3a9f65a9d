#include "game/soldiers/CommanderRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierType.h"

namespace game {
namespace {
bool Counts(const SoldierBehaviour* s, int layerMask) {
  if (!s || s->isDead) return false;
  const engine::GameObject& go = s->gameObject();
  if ((layerMask & (1 << go.layer())) == 0 || !go.activeInHierarchy() || !go.CompareTag("Soldier")) return false;
  return s->soldier_Type && s->soldier_Type->soldierIndex == 2;
}
}  // namespace

void CommanderRegistry::Add(SoldierBehaviour* commander) {
  commanders_.push_back({engine::Ref<SoldierBehaviour>(commander), commander->gameObject().GetComponent<engine::Collider>()});
}

int CommanderRegistry::LivingCount(int layerMask, int limit) const {
  int n = 0;
  for (const Entry& e : commanders_)
    if (Counts(e.soldier.get(), layerMask) && ++n > limit) break;
  return n;
}

void CommanderRegistry::EndOfFrame() {
  commanders_.erase(std::remove_if(commanders_.begin(), commanders_.end(),
                                   [](const Entry& e) { return !e.soldier; }),
                    commanders_.end());
}

bool CommanderRegistry::AnyInBox(const engine::OrientedBox& box, int layerMask) const {
  const engine::Aabb bounds = engine::BoundsOf(box);
  for (const Entry& e : commanders_) {
    if (!e.collider || !Counts(e.soldier.get(), layerMask) || !e.collider->isActiveAndEnabled()) continue;
    engine::WorldShape shape = e.collider->worldShape();
    if (bounds.Overlaps(engine::BoundsOf(shape)) && engine::Intersects(box, shape)) return true;
  }
  return false;
}

}  // namespace game
