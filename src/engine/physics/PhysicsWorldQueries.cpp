// Box and sphere queries from our own index over collider bounds, with exact shape
// tests; ray casts through Bullet.
#include <algorithm>
#include <cmath>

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

void PhysicsWorld::Impl::TakeEntry(int slot) {
  ColliderRec& r = colliders[slot];
  WorldShape& shape = shapes[slot];
  shape = r.collider->worldShape();
  QueryEntry& e = entries[slot];
  e.bounds = BoundsOf(shape);
  e.order = r.seq;
  e.flag = r.collider->isTrigger();
  e.kind = kNoQuick;
  if (shape.kind == ShapeKind::Box && IsAxisAligned(shape.box)) {
    e.kind = kAlignedBox;
    e.center = shape.box.center;
    e.reach = shape.box.halfExtents;
  } else if (IsUpright(shape)) {
    e.kind = kUprightCapsule;
    e.center = shape.box.center;
    e.reach = Vector3(shape.radius, std::abs(shape.segment.y), 0.0f);
  }
  // A scale change reaches Bullet through here.
  if (!r.shapeDirty && r.shape && !SameSize(shape, r.built)) {
    r.shapeDirty = true;
    anyDirty = true;
  }
}

void PhysicsWorld::Impl::EnsureIndex() {
  if (visiting > 0) return;
  if (indexValid && indexFrame == Time::frameCount()) return;
  const int n = static_cast<int>(colliders.size());
  entries.resize(n);
  shapes.resize(n);
  snaps.resize(n);
  queryColliders.resize(n);
  if (indexReset) {
    index.Reset(cellSize);
    for (Snapshot& s : snaps) s.indexed = false;
    indexReset = false;
  }
  // Slots freed since the last look leave the index and may then be reused.
  for (int slot : releasedColliders) {
    index.Remove(slot);
    snaps[slot] = Snapshot{};
    queryColliders[slot] = nullptr;
  }
  freeColliders.insert(freeColliders.end(), releasedColliders.rbegin(), releasedColliders.rend());
  releasedColliders.clear();
  // Only what moved, changed layer or changed shape is taken again.
  for (int i = 0; i < n; ++i) {
    ColliderRec& r = colliders[i];
    if (!r.collider) continue;
    Snapshot& snap = snaps[i];
    const int layer = r.collider->gameObject().layer() & 31;
    const uint64_t stamp = r.collider->transform().worldChangeStamp();
    if (snap.indexed && !snap.dirty && snap.stamp == stamp && snap.layer == layer) continue;
    TakeEntry(i);
    queryColliders[i] = r.collider;
    if (snap.indexed && snap.layer == layer) {
      index.Move(i, entries[i]);
    } else {
      index.Insert(i, entries[i], layer);
    }
    snap.stamp = stamp;
    snap.layer = static_cast<uint8_t>(layer);
    snap.indexed = true;
    snap.dirty = false;
  }
  indexValid = true;
  indexFrame = Time::frameCount();
}

namespace {

// Calls fn(slot) for every collider the box touches, in the index's order, until fn
// returns true.
template <class Fn>
bool VisitTouching(PhysicsWorld::Impl& w, const OrientedBox& box, uint32_t mask, Fn&& fn) {
  w.EnsureIndex();
  const Aabb qa = BoundsOf(box);
  const bool triggers = Physics::queriesHitTriggers();
  const bool aligned = IsAxisAligned(box);
  const int count = static_cast<int>(w.entries.size());
  // An aligned box holds whatever lies within it by more than its tilt and rounding allow.
  const Vector3 slack = Vector3(1e-4f) + 1e-5f * (glm::abs(box.center) + box.halfExtents);
  const Vector3 innerMin = box.center - box.halfExtents + slack, innerMax = box.center + box.halfExtents - slack;
  auto test = [&](int id, const PhysicsWorld::Impl::QueryEntry& e) __attribute__((always_inline)) {
    if ((e.flag && !triggers) || !e.bounds.Overlaps(qa)) return false;
    int quick = -1;
    if (aligned && glm::all(glm::greaterThanEqual(e.bounds.min, innerMin)) &&
        glm::all(glm::lessThanEqual(e.bounds.max, innerMax))) {
      quick = 1;
    } else if (aligned) {
      if (e.kind == PhysicsWorld::Impl::kUprightCapsule)
        quick = AlignedBoxUprightCapsuleIntersect(box.center, box.halfExtents, e.center, e.reach.y, e.reach.x);
      else if (e.kind == PhysicsWorld::Impl::kAlignedBox)
        quick = AlignedBoxesIntersect(box.center, box.halfExtents, e.center, e.reach);
    }
    if (quick == 0 || (quick < 0 && !Intersects(box, w.shapes[id]))) return false;
    return w.queryColliders[id] != nullptr && fn(id, e);
  };
  if (w.visiting > 0) {
    // Nested in another visit: the index is busy, so look at every entry.
    VisitGuard guard(w.visiting);
    for (int id = 0; id < count; ++id)
      if (w.snaps[id].indexed && (w.GroupOf(w.snaps[id].layer) & mask) && test(id, w.entries[id])) return true;
    return false;
  }
  VisitGuard guard(w.visiting);
  return w.index.Visit(qa, mask, test);
}

// Creation order first, then slot: the order results come back in.
uint64_t OrderKey(const PhysicsWorld::Impl::QueryEntry& e, int slot) { return (uint64_t(e.order) << 32) | uint32_t(slot); }

// Compare-exchange without a branch, so sorting costs no mispredictions.
inline void Order(uint64_t& a, uint64_t& b) {
  const uint64_t lo = a < b ? a : b, hi = a < b ? b : a;
  a = lo;
  b = hi;
}

// Batcher's odd-even merge network over N keys, worked out at compile time.
template <int N>
struct Network {
  uint8_t a[200] = {}, b[200] = {};
  int count = 0;
  constexpr Network() {
    for (int p = 1; p < N; p <<= 1)
      for (int k = p; k >= 1; k >>= 1)
        for (int j = k % p; j + k < N; j += 2 * k)
          for (int i = 0; i < k && i + j + k < N; ++i)
            if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) {
              a[count] = static_cast<uint8_t>(i + j);
              b[count] = static_cast<uint8_t>(i + j + k);
              ++count;
            }
  }
};

template <int N>
void NetworkSort(uint64_t* keys) {
  static constexpr Network<N> net;
#pragma clang loop unroll(full)
  for (int c = 0; c < net.count; ++c) Order(keys[net.a[c]], keys[net.b[c]]);
}

// A range query's hits are few and in no order: a fixed network sorts them, padded with
// keys greater than any real one.
void SortKeys(std::vector<uint64_t>& keys) {
  const size_t n = keys.size();
  if (n < 2) return;
  if (n > 32) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  uint64_t buf[32];
  std::copy(keys.begin(), keys.end(), buf);
  std::fill(buf + n, buf + 32, ~uint64_t(0));
  if (n <= 8)
    NetworkSort<8>(buf);
  else if (n <= 16)
    NetworkSort<16>(buf);
  else
    NetworkSort<32>(buf);
  std::copy(buf, buf + n, keys.begin());
}

}  // namespace

bool PhysicsWorld::VisitBox(const OrientedBox& box, int layerMask, void* ctx, Visitor fn) {
  Impl& w = *impl_;
  return VisitTouching(w, box, static_cast<uint32_t>(layerMask),
                       [&](int slot, const Impl::QueryEntry&) { return fn(ctx, *w.queryColliders[slot]); });
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                             std::vector<Collider*>& results) {
  return OverlapBox(OrientedBox::From(center, halfExtents, rotation), layerMask, results);
}

int PhysicsWorld::OverlapBox(const OrientedBox& box, int layerMask, std::vector<Collider*>& results) {
  Impl& w = *impl_;
  results.clear();
  thread_local std::vector<uint64_t> keys;
  keys.clear();
  VisitTouching(w, box, static_cast<uint32_t>(layerMask),
                [&](int slot, const Impl::QueryEntry& e) {
                  keys.push_back(OrderKey(e, slot));
                  return false;
                });
  SortKeys(keys);
  for (uint64_t k : keys) results.push_back(w.queryColliders[uint32_t(k)]);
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
  const int count = static_cast<int>(w.entries.size());
  auto test = [&](int id, const Impl::QueryEntry& e) {
    if (!(e.flag && !triggers) && e.bounds.Overlaps(qa) && SphereIntersects(center, radius, w.shapes[id]) &&
        w.queryColliders[id])
      keys.push_back(OrderKey(e, id));
    return false;
  };
  if (w.visiting > 0) {
    for (int id = 0; id < count; ++id)
      if (w.snaps[id].indexed && (w.GroupOf(w.snaps[id].layer) & mask)) test(id, w.entries[id]);
  } else {
    VisitGuard guard(w.visiting);
    w.index.Visit(qa, mask, test);
  }
  SortKeys(keys);
  std::vector<Collider*> out;
  for (uint64_t k : keys) out.push_back(w.queryColliders[uint32_t(k)]);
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
