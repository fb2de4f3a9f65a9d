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
  if (!go.activeInHierarchy() || (layerMask & (1 << go.layer())) == 0 || !go.CompareTag("Soldier")) return false;
  return s->soldier_Type && s->soldier_Type->soldierIndex == 2;
}
}  // namespace

void CommanderRegistry::Add(SoldierBehaviour* commander) { commanders_.emplace_back(commander); }

int CommanderRegistry::LivingCount(int layerMask, int limit) const {
  int n = 0;
  for (const auto& r : commanders_)
    if (Counts(r.get(), layerMask) && ++n > limit) break;
  return n;
}

void CommanderRegistry::EndOfFrame() {
  commanders_.erase(std::remove_if(commanders_.begin(), commanders_.end(),
                                   [](const engine::Ref<SoldierBehaviour>& r) { return !r; }),
                    commanders_.end());
}

bool CommanderRegistry::AnyInBox(const engine::OrientedBox& box, int layerMask) const {
  const engine::Aabb bounds = engine::BoundsOf(box);
  for (const auto& r : commanders_) {
    const SoldierBehaviour* s = r.get();
    if (!Counts(s, layerMask)) continue;
    for (const engine::Collider* c : s->gameObject().GetComponents<engine::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      engine::WorldShape shape = c->worldShape();
      if (!bounds.Overlaps(engine::BoundsOf(shape))) continue;
      if (engine::Intersects(box, shape)) return true;
    }
  }
  return false;
}

}  // namespace game
