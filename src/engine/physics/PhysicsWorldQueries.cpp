// Box and sphere queries from our own index over collider bounds, with exact shape
// tests; ray casts through Bullet.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void PhysicsWorld::Impl::TakeEntry(int slot, const Transform& t) {
  WorldShape& shape = shapes[slot];
  QueryEntry& e = entries[slot];
  // Every shape kind puts its centre at the transformed collider centre and takes the rest
  // from the world rotation and scale alone, so a collider that only moved keeps the rest.
  // Its shape has not changed either while the slot is not marked (every change marks it),
  // so such a move reads nothing of the collider.
  Basis& basis = bases[slot];
  const Quaternion rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  if (basis.valid && !snaps[slot].dirty && std::memcmp(&rotation, &basis.rotation, sizeof rotation) == 0 &&
      std::memcmp(&scale, &basis.scale, sizeof scale) == 0) {
    shape.box.center = t.TransformPoint(basis.center);
    e.bounds = BoundsAround(shape.box.center, basis.extent);
    if (e.kind != kNoQuick) e.center = shape.box.center;
    if (basis.sizeKept) return;
  } else {
    const Collider& c = *colliders[slot].collider;
    shape = c.worldShape();
    basis = Basis{true, c.shapeVersion(), rotation, scale, ExtentOf(shape), c.center(), false};
    e.bounds = BoundsAround(shape.box.center, basis.extent);
    e.order = colliders[slot].seq;
    e.flag = c.isTrigger();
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
  }
  // A scale change reaches Bullet through here.
  ColliderRec& r = colliders[slot];
  if (!r.shapeDirty && r.shape) {
    if (!SameSize(shape, r.built)) {
      r.shapeDirty = true;
      anyDirty = true;
    } else {
      basis.sizeKept = true;
    }
  }
}

void PhysicsWorld::Impl::EnsureIndex() {
  if (visiting > 0) return;
  if (indexValid && indexFrame == Time::frameCount()) return;
  const int n = static_cast<int>(colliders.size());
  entries.resize(n);
  shapes.resize(n);
  snaps.resize(n);
  bases.resize(n);
  queryColliders.resize(n);
  if (indexReset) {
    index.Reset(cellSize);
    for (Snapshot& s : snaps) s.indexed = false;
    indexReset = false;
  }
  // Slots freed since the last look leave the index and may then be reused.
  for (int slot : releasedColliders) {
    index.Remove(slot);  // its entry's order was cleared when its collider went
    snaps[slot] = Snapshot{};
    bases[slot] = Basis{};
    queryColliders[slot] = nullptr;
  }
  freeColliders.insert(freeColliders.end(), releasedColliders.rbegin(), releasedColliders.rend());
  releasedColliders.clear();
  // Only what moved, changed layer or changed shape is taken again.
  // A taken collider's object is kept beside its snapshot (and the collider is listed until it
  // leaves), so a collider that stays put costs a read of its object and nothing else.
  // While no object has changed layer since the last look, an indexed collider's layer is
  // the one it was indexed with, and its object's layer need not be read.
  const bool layersKept = GameObject::layerChanges() == indexLayerChanges;
  indexLayerChanges = GameObject::layerChanges();
  for (int i = 0; i < n; ++i) {
    Snapshot& snap = snaps[i];
    const GameObject* owner = snap.owner;
    if (!queryColliders[i]) {
      Collider* c = colliders[i].collider;
      if (!c) continue;
      owner = &c->gameObject();
    }
    const int layer = layersKept && snap.indexed && queryColliders[i] ? snap.layer : owner->layer() & 31;
    // A taken one's stamps are read from the table, not from its object.
    const uint64_t stamp = snap.indexed && queryColliders[i] ? Transform::WorldChangeStampOf(snap.cell)
                                                             : owner->transform().worldChangeStamp();
    if (snap.indexed && !snap.dirty && snap.stamp == stamp && snap.layer == layer) continue;
    TakeEntry(i, owner->transform());
    entries[i].layer = static_cast<uint8_t>(layer);
    if (!queryColliders[i]) queryColliders[i] = colliders[i].collider;
    snap.owner = owner;
    snap.cell = owner->transform().stampCell();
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

// Calls fn(slot, entry, hit) for colliders the box may touch, in the index's order, until fn
// returns true; `hit` says whether it does. The `first` slot, while its collider's creation
// order is still `firstOrder`, is offered before the rest (and may be offered again among them).
template <bool rowByRow, class Fn>
bool VisitTouching(PhysicsWorld::Impl& w, const BoxQuery& query, uint32_t mask, Fn&& fn, int first = -1,
                   uint32_t firstOrder = 0) {
  if (!w.indexValid || w.indexFrame != Time::frameCount()) w.EnsureIndex();
  const OrientedBox& box = query.box;
  // Copies, so the tests below keep them at hand whatever the visitor writes.
  const Aabb qa = query.bounds;
  const Vector3 center = box.center, half = box.halfExtents;
  const int triggers = Physics::queriesHitTriggers();
  const bool aligned = query.aligned;
  const int count = static_cast<int>(w.entries.size());
  // Whether the collider in the slot is hit. `ground`: the grid has already found the
  // bounds meeting the query's across the ground. The quick tests run without branches
  // on their outcome (candidates touch or not at random); only an undecided one takes the
  // full test.
  // `live`: the collider is known to be there still.
  auto test = [&](int id, const PhysicsWorld::Impl::QueryEntry& e, auto ground, auto live)
      __attribute__((always_inline)) {
    const Aabb& b = e.bounds;
    int met = (e.flag <= triggers) & (b.min.y <= qa.max.y) & (qa.min.y <= b.max.y);
    if constexpr (!decltype(ground)::value)
      met &= (b.min.x <= qa.max.x) & (qa.min.x <= b.max.x) & (b.min.z <= qa.max.z) & (qa.min.z <= b.max.z);
    int quick = -1;
    if (aligned) {
      // The kind is the same for most entries in a crowd, so this branch is foreseen. The
      // quick tests settle what lies well inside by themselves; any other shape held by the
      // inner box touches.
      if (e.kind == PhysicsWorld::Impl::kUprightCapsule)
        quick = AlignedBoxUprightCapsuleIntersect(center, half, e.center, e.reach.y, e.reach.x);
      else if (e.kind == PhysicsWorld::Impl::kAlignedBox)
        quick = AlignedBoxesIntersect(center, half, e.center, e.reach);
      else {
        Vector3 innerMin, innerMax;
        BoxQuery::InnerOf(center, half, innerMin, innerMax);
        if ((b.min.x >= innerMin.x) & (b.min.y >= innerMin.y) & (b.min.z >= innerMin.z) &
            (b.max.x <= innerMax.x) & (b.max.y <= innerMax.y) & (b.max.z <= innerMax.z))
          quick = 1;
      }
    }
    quick *= met;
    if (quick < 0) [[unlikely]]
      quick = Intersects(box, w.shapes[id]);
    if constexpr (decltype(live)::value)
      return quick;
    else
      return quick & (w.queryColliders[id] != nullptr);
  };
  // A slot's entry holds its collider's creation order only while that collider is indexed.
  if (first >= 0 && first < count && firstOrder != 0) {
    const PhysicsWorld::Impl::QueryEntry& e = w.entries[first];
    if (e.order == firstOrder && (w.GroupOf(e.layer) & mask) &&
        fn(first, e, test(first, e, std::false_type{}, std::true_type{})))
      return true;
  }
  if (w.visiting > 0) {
    // Nested in another visit: the index is busy, so look at every entry.
    VisitGuard guard(w.visiting);
    for (int id = 0; id < count; ++id)
      if (w.snaps[id].indexed && (w.GroupOf(w.snaps[id].layer) & mask) &&
          fn(id, w.entries[id], test(id, w.entries[id], std::false_type{}, std::false_type{})))
        return true;
    return false;
  }
  VisitGuard guard(w.visiting);
  return w.index.Visit<rowByRow>(
      qa, mask, [&](int id, const PhysicsWorld::Impl::QueryEntry& e) __attribute__((always_inline)) {
        return fn(id, e, test(id, e, std::true_type{}, std::false_type{}));
      });
}

// The places of up to N values in rising order, each found by counting the values below
// it: the counts compare four at a time, with no branch. N is a multiple of 8 up to 32;
// `v` holds N values, those past the first n the greatest there is.
template <size_t N>
void Ranks(const uint32_t* v, size_t n, uint32_t* rank) {
#if defined(__SSE2__)
  // Signed compares after flipping the top bit order the unsigned values.
  const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
  __m128i o[N / 4];
  for (size_t k = 0; k < N / 4; ++k)
    o[k] = _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(v + 4 * k)), flip);
  for (size_t i = 0; i < n; ++i) {
    const __m128i mine = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(v[i])), flip);
    __m128i c = _mm_setzero_si128();
    for (size_t k = 0; k < N / 4; ++k) c = _mm_add_epi32(c, _mm_cmpgt_epi32(mine, o[k]));
    c = _mm_add_epi32(c, _mm_shuffle_epi32(c, 0x4E));
    c = _mm_add_epi32(c, _mm_shuffle_epi32(c, 0xB1));
    rank[i] = static_cast<uint32_t>(-_mm_cvtsi128_si32(c));
  }
#else
  for (size_t i = 0; i < n; ++i) {
    uint32_t below = 0;
    for (size_t j = 0; j < N; ++j) below += v[j] < v[i] ? 1u : 0u;
    rank[i] = below;
  }
#endif
}

// A range query's hits as they are found: creation orders and slots, the first 32 side by
// side, all of them as keys once there are more.
struct Hits {
  static constexpr size_t kPlaced = 32;
  alignas(16) uint32_t order[kPlaced];
  int slot[kPlaced];
  size_t n = 0;
  std::vector<uint64_t> keys;

  // Adds the hit when `hit` is 1; 0 leaves it out, without a branch while few.
  void AddIf(uint32_t o, int s, int hit) __attribute__((always_inline)) {
    if (n < kPlaced) [[likely]] {
      order[n] = o;
      slot[n] = s;
      n += static_cast<size_t>(hit);
    } else if (hit) {
      Spill(o, s);
      ++n;
    }
  }
  void Spill(uint32_t o, int s) {
    if (n == kPlaced)
      for (size_t i = 0; i < kPlaced; ++i) keys.push_back((uint64_t(order[i]) << 32) | uint32_t(slot[i]));
    keys.push_back((uint64_t(o) << 32) | uint32_t(s));
  }
  // The hits' colliders in creation order (slot order among equal ones).
  void Write(const std::vector<Collider*>& colliders, std::vector<Collider*>& out) {
    out.resize(n);
    if (n <= kPlaced) {
      uint32_t rank[kPlaced];
      // Compared against the next multiple of eight values, so few hits cost few compares.
      std::fill(order + n, order + ((n + 7) & ~size_t(7)), ~0u);
      switch ((n + 7) / 8) {
        case 0:
        case 1: Ranks<8>(order, n, rank); break;
        case 2: Ranks<16>(order, n, rank); break;
        case 3: Ranks<24>(order, n, rank); break;
        default: Ranks<kPlaced>(order, n, rank); break;
      }
      // Creation orders are unique, so every place is taken once; should two ever be
      // equal, a place stays empty and the keys are sorted instead.
      uint64_t taken = 0;
      for (size_t i = 0; i < n; ++i) {
        out[rank[i]] = colliders[slot[i]];
        taken |= uint64_t(1) << rank[i];
      }
      if (taken == (uint64_t(1) << n) - 1) return;
      keys.clear();
      for (size_t i = 0; i < n; ++i) keys.push_back((uint64_t(order[i]) << 32) | uint32_t(slot[i]));
    }
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < n; ++i) out[i] = colliders[uint32_t(keys[i])];
  }
};

}  // namespace

bool PhysicsWorld::VisitBox(const BoxQuery& box, int layerMask, void* ctx, Visitor fn) {
  Impl& w = *impl_;
  return VisitTouching<true>(w, box, static_cast<uint32_t>(layerMask),
                       [&](int slot, const Impl::QueryEntry&, int hit) { return hit && fn(ctx, *w.queryColliders[slot]); });
}

bool PhysicsWorld::CheckBox(const BoxQuery& box, int layerMask, QueryHint& hint) {
  Impl& w = *impl_;
  // The hint names a slot and the creation order of its collider then: a slot since given
  // to another collider is not tried.
  return VisitTouching<true>(
      w, box, static_cast<uint32_t>(layerMask),
      [&](int slot, const Impl::QueryEntry& e, int hit) {
        if (hit) hint = QueryHint{slot, e.order};
        return hit != 0;
      },
      hint.slot, hint.order);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                             std::vector<Collider*>& results) {
  return OverlapBox(OrientedBox::From(center, halfExtents, rotation), layerMask, results);
}

int PhysicsWorld::OverlapBox(const OrientedBox& box, int layerMask, std::vector<Collider*>& results) {
  return OverlapBox(BoxQuery::Of(box), layerMask, results);
}

int PhysicsWorld::OverlapBox(const BoxQuery& box, int layerMask, std::vector<Collider*>& results) {
  Impl& w = *impl_;
  thread_local Hits hits;
  hits.n = 0;
  hits.keys.clear();
  VisitTouching<false>(w, box, static_cast<uint32_t>(layerMask), [&](int slot, const Impl::QueryEntry& e, int hit) {
    hits.AddIf(e.order, slot, hit);
    return false;
  });
  hits.Write(w.queryColliders, results);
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
  Hits hits;
  const int count = static_cast<int>(w.entries.size());
  auto test = [&](int id, const Impl::QueryEntry& e) {
    if (!(e.flag && !triggers) && e.bounds.Overlaps(qa) && SphereIntersects(center, radius, w.shapes[id]) &&
        w.queryColliders[id])
      hits.AddIf(e.order, id, 1);
    return false;
  };
  if (w.visiting > 0) {
    for (int id = 0; id < count; ++id)
      if (w.snaps[id].indexed && (w.GroupOf(w.snaps[id].layer) & mask)) test(id, w.entries[id]);
  } else {
    VisitGuard guard(w.visiting);
    w.index.Visit(qa, mask, test);
  }
  std::vector<Collider*> out;
  hits.Write(w.queryColliders, out);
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
