// Box and sphere queries from our own index over collider bounds, with exact shape
// tests; ray casts through Bullet.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

bool SameSize(const WorldShape& a, const WorldShape& b) {
  auto near = [](float x, float y) { return std::abs(x - y) <= 1e-5f * std::max(1.0f, std::abs(x)); };
  if (a.kind != b.kind || a.axis != b.axis || !near(a.radius, b.radius)) return false;
  if (a.kind == ShapeKind::Box)
    return near(a.box.halfExtents.x, b.box.halfExtents.x) && near(a.box.halfExtents.y, b.box.halfExtents.y) &&
           near(a.box.halfExtents.z, b.box.halfExtents.z);
  return a.kind != ShapeKind::Capsule || near(glm::length(a.segment), glm::length(b.segment));
}

// Counts nested visits, so a query made from inside a visitor does not rebuild the index
// under the outer one.
struct VisitGuard {
  explicit VisitGuard(int& n) : n_(n) { ++n_; }
  ~VisitGuard() { --n_; }
  int& n_;
};

}  // namespace

PhysicsWorld::Impl::QueryEntry PhysicsWorld::Impl::EntryOf(const ColliderRec& r) const {
  QueryEntry e;
  e.shape = r.collider->worldShape();
  e.aabb = BoundsOf(e.shape);
  e.layerBit = GroupOf(r.collider->gameObject().layer());
  e.trigger = r.collider->isTrigger();
  e.alignedBox = e.shape.kind == ShapeKind::Box && IsAxisAligned(e.shape.box);
  e.uprightCapsule = IsUpright(e.shape);
  return e;
}

void PhysicsWorld::Impl::EnsureIndex() {
  if (visiting > 0) return;
  if (indexValid && indexFrame == Time::frameCount()) return;
  const size_t n = colliders.size();
  entries.resize(n);
  bounds.resize(n);
  live.assign(n, 0);
  layers.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    ColliderRec& r = colliders[i];
    if (!r.collider) continue;
    entries[i] = EntryOf(r);
    bounds[i] = entries[i].aabb;
    live[i] = 1;
    layers[i] = static_cast<uint8_t>(r.collider->gameObject().layer() & 31);
    // A scale change reaches Bullet through here.
    if (!r.shapeDirty && r.shape && !SameSize(entries[i].shape, r.built)) {
      r.shapeDirty = true;
      anyDirty = true;
    }
  }
  index.Build(bounds, live, layers, cellSize);
  // Slots freed since the last build are now out of the index and may be reused.
  freeColliders.insert(freeColliders.end(), releasedColliders.rbegin(), releasedColliders.rend());
  releasedColliders.clear();
  indexValid = true;
  indexFrame = Time::frameCount();
}

bool PhysicsWorld::VisitBox(const OrientedBox& box, int layerMask, void* ctx, Visitor fn) {
  Impl& w = *impl_;
  w.EnsureIndex();
  const Aabb qa = BoundsOf(box);
  const uint32_t mask = static_cast<uint32_t>(layerMask);
  const bool triggers = Physics::queriesHitTriggers();
  const bool aligned = IsAxisAligned(box);
  auto test = [&](int id) {
    if (id >= static_cast<int>(w.entries.size()) || !w.live[id]) return false;
    const Impl::QueryEntry& e = w.entries[id];
    if (!(e.layerBit & mask) || (e.trigger && !triggers) || !e.aabb.Overlaps(qa)) return false;
    const int quick = !aligned            ? -1
                      : e.alignedBox      ? AlignedBoxesIntersect(box, e.shape.box)
                      : e.uprightCapsule ? AlignedBoxUprightCapsuleIntersect(box, e.shape)
                                          : -1;
    if (quick == 0 || (quick < 0 && !Intersects(box, e.shape))) return false;
    Collider* c = w.colliders[id].collider;
    return c && fn(ctx, *c);
  };
  if (w.visiting > 0) {
    // Nested in another visit: the index is busy, so look at every entry.
    VisitGuard guard(w.visiting);
    for (int id = 0; id < static_cast<int>(w.entries.size()); ++id)
      if (test(id)) return true;
    return false;
  }
  VisitGuard guard(w.visiting);
  return w.index.Visit(qa, mask, test);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                             std::vector<Collider*>& results) {
  results.clear();
  struct Ctx {
    std::vector<uint64_t> keys;
  };
  thread_local std::vector<uint64_t> keys;
  keys.clear();
  VisitBox(OrientedBox::From(center, halfExtents, rotation), layerMask, &keys, [](void* k, Collider& c) {
    static_cast<std::vector<uint64_t>*>(k)->push_back((uint64_t(c.seq_) << 32) | uint32_t(c.slot_));
    return false;
  });
  std::sort(keys.begin(), keys.end());
  for (uint64_t k : keys) results.push_back(impl_->colliders[uint32_t(k)].collider);
  return static_cast<int>(results.size());
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                                int layerMask) {
  std::vector<Collider*> out;
  OverlapBox(center, halfExtents, rotation, layerMask, out);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask) {
  Impl& w = *impl_;
  w.EnsureIndex();
  const Aabb qa{center - Vector3(radius), center + Vector3(radius)};
  const uint32_t mask = static_cast<uint32_t>(layerMask);
  const bool triggers = Physics::queriesHitTriggers();
  std::vector<uint64_t> keys;
  auto test = [&](int id) {
    const Impl::QueryEntry& e = w.entries[id];
    if (w.live[id] && (e.layerBit & mask) && !(e.trigger && !triggers) && e.aabb.Overlaps(qa) &&
        SphereIntersects(center, radius, e.shape) && w.colliders[id].collider)
      keys.push_back((uint64_t(w.colliders[id].seq) << 32) | uint32_t(id));
    return false;
  };
  if (w.visiting > 0) {
    for (int id = 0; id < static_cast<int>(w.entries.size()); ++id) test(id);
  } else {
    VisitGuard guard(w.visiting);
    w.index.Visit(qa, mask, test);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<Collider*> out;
  for (uint64_t k : keys) out.push_back(w.colliders[uint32_t(k)].collider);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBoxBruteForce(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                                          int layerMask) const {
  OrientedBox box = OrientedBox::From(center, halfExtents, rotation);
  std::vector<std::pair<uint32_t, Collider*>> hits;
  for (const Impl::ColliderRec& r : impl_->colliders) {
    if (!r.collider) continue;
    if (!(static_cast<uint32_t>(layerMask) & (1u << r.collider->gameObject().layer()))) continue;
    if (r.collider->isTrigger() && !Physics::queriesHitTriggers()) continue;
    if (Intersects(box, r.collider->worldShape())) hits.emplace_back(r.seq, r.collider);
  }
  std::sort(hits.begin(), hits.end());
  std::vector<Collider*> out;
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

// ---- rays ----

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    float fraction;
    uint32_t seq;
    int slot;
    btVector3 normal;
  };
  RayCollector(const PhysicsWorld::Impl& w, uint32_t mask, bool all) : w(w), mask(mask), all(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    int slot = w.ChildSlot(r.m_collisionObject, child);
    if (slot < 0) return m_closestHitFraction;
    const auto& rec = w.colliders[slot];
    if (!(mask & w.GroupOf(rec.layer)) || (rec.trigger && !Physics::queriesHitTriggers())) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit h{static_cast<float>(r.m_hitFraction), rec.seq, slot, n};
    m_collisionObject = r.m_collisionObject;
    if (all) {
      hits.push_back(h);
    } else if (h.fraction < best.fraction || (h.fraction == best.fraction && h.seq < best.seq)) {
      best = h;
      m_closestHitFraction = r.m_hitFraction;
    }
    return m_closestHitFraction;
  }

  const PhysicsWorld::Impl& w;
  uint32_t mask;
  bool all;
  Hit best{2.0f, 0, -1, btVector3(0, 0, 0)};
  std::vector<Hit> hits;
};

constexpr float kLongestRay = 1e5f;

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> one;
  Impl& w = *impl_;
  if (w.anyDirty || w.syncedFrame != Time::frameCount()) {
    w.Prepare(false);
    w.syncedFrame = Time::frameCount();
  }
  float length = std::min(std::max(maxDistance, 0.0f), kLongestRay);
  Vector3 dir = Normalized(ray.direction);
  btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
  Vector3 endV = ray.origin + dir * length;
  btVector3 to(endV.x, endV.y, endV.z);
  RayCollector cb(w, static_cast<uint32_t>(layerMask), false);
  w.world.rayTest(from, to, cb);
  if (cb.best.slot < 0) return std::nullopt;
  RaycastHit hit;
  hit.distance = cb.best.fraction * length;
  hit.point = ray.origin + dir * hit.distance;
  hit.normal = Normalized(Vector3(cb.best.normal.x(), cb.best.normal.y(), cb.best.normal.z()));
  hit.collider = w.colliders[cb.best.slot].collider;
  hit.rigidbody = hit.collider->attachedRigidbody();
  return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  Impl& w = *impl_;
  if (w.anyDirty || w.syncedFrame != Time::frameCount()) {
    w.Prepare(false);
    w.syncedFrame = Time::frameCount();
  }
  float length = std::min(std::max(maxDistance, 0.0f), kLongestRay);
  Vector3 dir = Normalized(ray.direction);
  Vector3 endV = ray.origin + dir * length;
  RayCollector cb(w, static_cast<uint32_t>(layerMask), true);
  w.world.rayTest(btVector3(ray.origin.x, ray.origin.y, ray.origin.z), btVector3(endV.x, endV.y, endV.z), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCollector::Hit& a, const RayCollector::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.seq < b.seq;
  });
  std::vector<RaycastHit> out;
  for (const auto& h : cb.hits) {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = Normalized(Vector3(h.normal.x(), h.normal.y(), h.normal.z()));
    hit.collider = w.colliders[h.slot].collider;
    hit.rigidbody = hit.collider->attachedRigidbody();
    out.push_back(hit);
  }
  return out;
}

}  // namespace engine
