#pragma once
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;
enum class ForceMode;

// A scene's physics: a Bullet world for bodies, contacts and ray casts, and an index of
// our own over collider bounds for the box and sphere queries, which takes again only the
// colliders that moved or changed. Stepped at the fixed step.
//
// Queries see transforms as they were at the first query of the frame (or after the last
// step, or after a collider was added or removed); SyncTransforms() refreshes at once.
// Results never depend on memory addresses: lists come in the order colliders were first
// enabled, and contact messages go out in that order of their pairs.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;

  int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                 std::vector<Collider*>& results);
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask);
  // The same for a box made once by a caller that asks about it more than once.
  int OverlapBox(const OrientedBox& box, int layerMask, std::vector<Collider*>& results);
  int OverlapBox(const BoxQuery& box, int layerMask, std::vector<Collider*>& results);
  template <class Fn>
  bool OverlapBoxAny(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask, Fn&& fn) {
    return OverlapBoxAny(BoxQuery::Of(OrientedBox::From(center, halfExtents, rotation)), layerMask,
                         std::forward<Fn>(fn));
  }
  template <class Fn>
  bool OverlapBoxAny(const OrientedBox& box, int layerMask, Fn&& fn) {
    return OverlapBoxAny(BoxQuery::Of(box), layerMask, std::forward<Fn>(fn));
  }
  template <class Fn>
  bool OverlapBoxAny(const BoxQuery& box, int layerMask, Fn&& fn) {
    using F = std::remove_reference_t<Fn>;
    void* ctx = const_cast<void*>(static_cast<const void*>(std::addressof(fn)));
    return VisitBox(box, layerMask, ctx,
                    [](void* c, Collider& col) { return static_cast<bool>((*static_cast<F*>(c))(col)); });
  }
  // What a caller asking "anything here?" of much the same box every frame keeps: the
  // collider that answered last time, tried first the next.
  struct QueryHint {
    int slot = -1;
    uint32_t order = 0;
  };
  // Whether any collider on the layers touches the box: the answer of OverlapBoxAny with a
  // visitor that takes the first, found sooner when the hinted collider still touches it.
  bool CheckBox(const BoxQuery& box, int layerMask, QueryHint& hint);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);
  // The answers of the box query by testing every collider, bypassing the index.
  std::vector<Collider*> OverlapBoxBruteForce(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                              int layerMask) const;

  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);

  void SyncTransforms();
  // The cell size of the query index (world units); the field's soldiers are about 1 apart.
  void setIndexCellSize(float size);
  // Contacts closer than this count as touching.
  float contactOffset() const;
  void setContactOffset(float d);
  int colliderCount() const;
  int bodyCount() const;

  // Called by the collider and body components.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderRebind(Collider& c);
  void ColliderShapeChanged(Collider& c);
  Rigidbody* BodyOf(const Collider& c) const;
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void BodyChanged(Rigidbody& b);
  void LayerMatrixChanged();

  Vector3 BodyVelocity(const Rigidbody& b) const;
  Vector3 BodyAngularVelocity(const Rigidbody& b) const;
  void SetBodyVelocity(Rigidbody& b, Vector3 v, Vector3 w);
  void AddBodyForce(Rigidbody& b, Vector3 f, ForceMode mode);
  void AddBodyTorque(Rigidbody& b, Vector3 t, ForceMode mode);
  bool BodySleeping(const Rigidbody& b) const;
  void WakeBody(Rigidbody& b);

  // The Bullet side, private to the physics sources.
  struct Impl;

 private:
  using Visitor = bool (*)(void*, Collider&);
  bool VisitBox(const BoxQuery& box, int layerMask, void* ctx, Visitor fn);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
