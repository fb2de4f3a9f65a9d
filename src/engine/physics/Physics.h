#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Scene;

// The physics settings shared by every scene (layer matrix, gravity, whether queries see
// triggers) and the queries on the active scene's world. With no active scene the
// queries find nothing.
class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = 1e30f;

  // The collision matrix: whether colliders on layers a and b touch. Symmetric.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Layers that collide with `layer`, one bit each.
  static uint32_t LayerCollisionMask(int layer) { return masks_[layer & 31]; }
  static void ResetLayerCollisions();

  static Vector3 gravity() { return gravity_; }
  static void setGravity(Vector3 g) { gravity_ = g; }
  // Queries include triggers unless this is switched off, as the game expects.
  static bool queriesHitTriggers() { return queriesHitTriggers_; }
  static void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

  // Every collider touching the oriented box, in the order colliders were first enabled.
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion(1, 0, 0, 0),
                                           int layerMask = AllLayers);
  // The same into a list the caller keeps (cleared first); returns the count.
  static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                        std::vector<Collider*>& results);
  // Visits the colliders touching the box until `fn(Collider&)` returns true; returns
  // whether it did. For "is there one here / one of this kind here" without a list.
  template <class Fn>
  static bool OverlapBoxAny(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask, Fn&& fn) {
    PhysicsWorld* w = world();
    return w && w->OverlapBoxAny(center, halfExtents, rotation, layerMask, std::forward<Fn>(fn));
  }
  // The same two for a box made once (OrientedBox::From, BoxQuery::Of) and asked about again.
  static int OverlapBox(const OrientedBox& box, int layerMask, std::vector<Collider*>& results);
  template <class Fn>
  static bool OverlapBoxAny(const OrientedBox& box, int layerMask, Fn&& fn) {
    PhysicsWorld* w = world();
    return w && w->OverlapBoxAny(box, layerMask, std::forward<Fn>(fn));
  }
  template <class Fn>
  static bool OverlapBoxAny(const BoxQuery& box, int layerMask, Fn&& fn) {
    PhysicsWorld* w = world();
    return w && w->OverlapBoxAny(box, layerMask, std::forward<Fn>(fn));
  }
  static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion(1, 0, 0, 0),
                       int layerMask = AllLayers);
  static bool CheckBox(const BoxQuery& box, int layerMask, PhysicsWorld::QueryHint& hint);
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers);

  // The closest hit along the ray within maxDistance; every hit, nearest first.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers);

  // Makes the next query see every transform as it is now.
  static void SyncTransforms();

  // The active scene's world, created on first use; null with no active scene.
  static PhysicsWorld* world();
  // Called by a world as it goes, so the remembered one never dangles.
  static void ForgetWorld(const PhysicsWorld* w) {
    if (w == cachedWorld_) cachedWorld_ = nullptr;
  }

 private:
  // The active scene's world, remembered: soldiers query it thousands of times a frame.
  static const Scene* cachedScene_;
  static PhysicsWorld* cachedWorld_;
  static uint32_t masks_[32];
  static Vector3 gravity_;
  static bool queriesHitTriggers_;
};

}  // namespace engine
