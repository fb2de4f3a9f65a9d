#include "game/soldiers/CommanderRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierType.h"

namespace game {
namespace {
// The grid's cell, about a range box across.
constexpr float kCell = 4.0f;
// The least widening of a commander's bounds; the grid grows it past the longest step seen.
constexpr float kMinMargin = 0.5f;

bool Counts(const SoldierBehaviour* s, int layerMask) {
  if (!s || s->isDead) return false;
  const engine::GameObject& go = s->gameObject();
  if ((layerMask & (1 << go.layer())) == 0 || !go.activeInHierarchy() || !go.CompareTag("Soldier")) return false;
  return s->soldier_Type && s->soldier_Type->soldierIndex == 2;
}
}  // namespace

void CommanderRegistry::Add(SoldierBehaviour* commander) {
  Entry e;
  e.soldier = engine::Ref<SoldierBehaviour>(commander);
  e.collider = commander->gameObject().GetComponent<engine::Collider>();
  if (e.collider) {
    e.transform = &e.collider->transform();
    e.cell = e.transform->stampCell();
  }
  e.layer = static_cast<uint8_t>(commander->gameObject().layer() & 31);  // read again after any change
  commanders_.push_back(e);
  stale_ = true;
}

void CommanderRegistry::EndOfFrame() {
  const size_t before = commanders_.size();
  commanders_.erase(std::remove_if(commanders_.begin(), commanders_.end(),
                                   [](const Entry& e) { return !e.soldier; }),
                    commanders_.end());
  if (commanders_.size() != before) {
    stale_ = true;
    ++list_;
  }
}

const engine::WorldShape& CommanderRegistry::ShapeOf(Entry& e) {
  const uint64_t stamp = engine::Transform::WorldChangeStampOf(e.cell);
  const uint32_t version = e.collider->shapeVersion();
  if (stamp != e.shapeStamp || version != e.shapeVersion) {
    e.shape = e.collider->worldShape();
    e.bounds = engine::BoundsOf(e.shape);
    e.alignedBox = e.shape.kind == engine::ShapeKind::Box && engine::IsAxisAligned(e.shape.box);
    e.shapeStamp = stamp;
    e.shapeVersion = version;
  }
  return e.shape;
}

void CommanderRegistry::Rebuild() {
  // Widen by twice the longest step any commander took since the last build, so one that
  // walks (or is pushed) faster still falls inside its cells until the next build.
  float longest = 0.0f;
  const bool consecutive = !stale_ && builtFrame_ == engine::Time::frameCount() - 1;
  const size_t n = commanders_.size();
  bounds_.resize(n);
  live_.assign(n, 0);
  layers_.assign(n, 0);
  // Objects' layers are read again only after one of them changed.
  const bool layersKept = engine::GameObject::layerChanges() == layerChanges_;
  layerChanges_ = engine::GameObject::layerChanges();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = commanders_[i];
    SoldierBehaviour* s = e.soldier.get();
    if (!s || s->isDead || !e.collider) continue;
    // One whose transform has not moved since stands where it was read last: its step is none.
    if (const uint64_t stamp = engine::Transform::WorldChangeStampOf(e.cell); stamp != e.builtStamp) {
      const engine::Vector3 at = s->transform().position();
      if (consecutive) longest = std::max(longest, glm::length(at - e.builtAt));
      e.builtAt = at;
      e.builtStamp = stamp;
    }
    ShapeOf(e);
    bounds_[i] = e.bounds;
    live_[i] = 1;
    if (!layersKept) e.layer = static_cast<uint8_t>(s->gameObject().layer() & 31);
    layers_[i] = e.layer;
  }
  if (consecutive) margin_ = std::max(kMinMargin, 2.0f * longest);
  for (size_t i = 0; i < n; ++i)
    if (live_[i]) {
      bounds_[i].min -= engine::Vector3(margin_);
      bounds_[i].max += engine::Vector3(margin_);
    }
  grid_.Build(bounds_, live_, layers_, kCell);
  builtFrame_ = engine::Time::frameCount();
  stale_ = false;
}

bool CommanderRegistry::Holds(size_t id, const engine::BoxQuery& query, int layerMask) {
  Entry& e = commanders_[id];
  const engine::Aabb& bounds = query.bounds;
  if (!bounds_[id].Overlaps(bounds)) return false;
  // Where it stands first (most candidates fail there), then whether it counts.
  SoldierBehaviour* s = e.soldier.get();
  if (!s || s->isDead || !e.collider) return false;
  const engine::WorldShape& shape = ShapeOf(e);
  if (!bounds.Overlaps(e.bounds)) return false;
  int quick = -1;
  if (query.aligned && e.alignedBox) quick = engine::AlignedBoxesIntersect(query.box, shape.box);
  if (quick == 0 || (quick < 0 && !engine::Intersects(query.box, shape))) return false;
  return Counts(s, layerMask) && e.collider->isActiveAndEnabled();
}

bool CommanderRegistry::AnyInBox(const engine::BoxQuery& query, int layerMask, Hint* hint) {
  if (commanders_.empty()) return false;
  if (stale_ || builtFrame_ != engine::Time::frameCount()) Rebuild();
  // The hinted one answers as the grid would: one it holds on one of the layers.
  if (hint && hint->list == static_cast<uint32_t>(list_) && hint->index < commanders_.size() && live_[hint->index] &&
      ((static_cast<uint32_t>(layerMask) >> layers_[hint->index]) & 1u) && Holds(hint->index, query, layerMask))
    return true;
  size_t found = 0;
  const bool any = grid_.Visit(query.bounds, static_cast<uint32_t>(layerMask), [&](int id) {
    found = static_cast<size_t>(id);
    return Holds(found, query, layerMask);
  });
  if (hint && any) *hint = Hint{static_cast<uint32_t>(found), static_cast<uint32_t>(list_)};
  return any;
}

}  // namespace game
