#include "engine/physics/SplitBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {

// How much larger than its bounds a leaf kept apart is made when it moves. These are walking
// soldiers, about 0.08 a step: with the base class's 0.05 each one left its leaf, and was
// taken out of the tree and put back, every step. Now that happens every few steps. Its pairs
// with the rest are found that much early: a look at pairs that do not touch yet, and Bullet's
// pairs listed in another order. What touches, and when, is the same.
constexpr btScalar kApartMargin = 0.5f;

// Counts new pairs as the base class does: its cleanup paces itself by them.
struct PairAdder : btDbvt::ICollide {
  PairAdder(btDbvtBroadphase& bp, btDbvtProxy* proxy) : bp(bp), proxy(proxy) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == proxy) return;
    bp.m_paircache->addOverlappingPair(proxy, other);
    ++bp.m_newpairs;
  }
  btDbvtBroadphase& bp;
  btDbvtProxy* proxy;
};

struct RayLeaves : btDbvt::ICollide {
  explicit RayLeaves(btBroadphaseRayCallback& cb) : cb(cb) {}
  void Process(const btDbvtNode* leaf) override { cb.process(static_cast<btDbvtProxy*>(leaf->data)); }
  btBroadphaseRayCallback& cb;
};

struct AabbLeaves : btDbvt::ICollide {
  explicit AabbLeaves(btBroadphaseAabbCallback& cb) : cb(cb) {}
  void Process(const btDbvtNode* leaf) override { cb.process(static_cast<btDbvtProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& cb;
};

}  // namespace

void SplitBroadphase::PairWith(btDbvt& tree, btDbvtProxy* proxy, const btDbvtVolume& volume) {
  PairAdder adder(*this, proxy);
  tree.collideTV(tree.m_root, volume, adder);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  if (!apart_(static_cast<const btCollisionObject*>(userPtr))) {
    auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    PairWith(apartTree_, proxy, proxy->leaf->volume);
    return proxy;
  }
  // Laid out as the base class lays out its own, so its pair cleanup reads these alike.
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  proxy->stage = kApart;
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = apartTree_.insert(volume, proxy);
  PairWith(m_sets[1], proxy, volume);
  PairWith(m_sets[0], proxy, volume);
  return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  if (!IsApart(absproxy)) {
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
    return;
  }
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  apartTree_.remove(proxy->leaf);
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  btAlignedFree(proxy);
  m_needcleanup = true;
}

void SplitBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (!IsApart(proxy)) {
    const btDbvtNode* leaf = proxy->leaf;
    const btDbvtVolume before = leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // When the base class looked for new pairs, so do we among the ones kept apart.
    const btDbvtVolume& now = proxy->leaf->volume;
    if (proxy->leaf != leaf || now.Mins() != before.Mins() || now.Maxs() != before.Maxs())
      PairWith(apartTree_, proxy, now);
    return;
  }
  // The base class's update, on the tree kept apart: a leaf grows with a margin and is only
  // moved (and looked at for new pairs) when the bounds leave it.
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool moved;
  if (Intersect(proxy->leaf->volume, volume)) {
    moved = apartTree_.update(proxy->leaf, volume, btVector3(0, 0, 0), kApartMargin);
  } else {
    apartTree_.update(proxy->leaf, volume);
    moved = true;
  }
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  if (moved) {
    m_needcleanup = true;
    PairWith(m_sets[1], proxy, proxy->leaf->volume);
    PairWith(m_sets[0], proxy, proxy->leaf->volume);
  }
}

bool SplitBroadphase::Restage(btBroadphaseProxy* absproxy) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (IsApart(proxy) || proxy->stage == STAGECOUNT) return false;
  ++m_updates_call;
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    m_stageRoots[proxy->stage] = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  proxy->stage = m_stageCurrent;
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[m_stageCurrent];
  if (m_stageRoots[m_stageCurrent]) m_stageRoots[m_stageCurrent]->links[0] = proxy;
  m_stageRoots[m_stageCurrent] = proxy;
  return true;
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  RayLeaves leaves(rayCallback);
  apartTree_.rayTestInternal(apartTree_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                             rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, leaves);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  AabbLeaves leaves(callback);
  apartTree_.collideTV(apartTree_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), leaves);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  apartTree_.optimizeIncremental(1);
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
  if (!apartTree_.empty()) {
    const btDbvtVolume& v = apartTree_.m_root->volume;
    aabbMin.setMin(v.Mins());
    aabbMax.setMax(v.Maxs());
  }
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
  if (apartTree_.empty()) btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine
