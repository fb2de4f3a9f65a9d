#pragma once
// Bullet's tree broadphase with one kind of proxy kept apart: the ones a rule marks as
// never pairing with each other (kinematic bodies: two of them never touch in the game's
// physics). They live in a tree of their own, so a crowd of them moving costs no search
// among themselves; each still meets everything else, and ray casts see them as before.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

class btCollisionObject;

namespace engine {

class SplitBroadphase : public btDbvtBroadphase {
 public:
  using Rule = bool (*)(const btCollisionObject*);
  explicit SplitBroadphase(Rule apart) : apart_(apart) {}

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  // The base class starts its ids over when its own trees are empty: not while any kept apart live.
  void resetPool(btDispatcher* dispatcher) override;
  int apartCount() const { return apartTree_.m_leaves; }
  // What setAabb does with the very bounds a proxy of the base trees already has: it only
  // moves it to the current stage's list. False (nothing done) for a proxy kept apart or
  // resting in the fixed tree, where setAabb does more.
  bool Restage(btBroadphaseProxy* proxy);

 private:
  static constexpr int kApart = -1;  // the stage of a proxy kept apart
  bool IsApart(const btBroadphaseProxy* p) const { return static_cast<const btDbvtProxy*>(p)->stage == kApart; }
  // Pairs the volume's proxy with every proxy of the tree whose leaf it meets.
  void PairWith(btDbvt& tree, btDbvtProxy* proxy, const btDbvtVolume& volume);

  Rule apart_;
  btDbvt apartTree_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace engine
