#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Geometry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the box, sphere and capsule colliders. A solid collider belongs to the nearest
// enabled Rigidbody on its object or its parents; with none it is static. A trigger
// reports overlaps and never pushes. Colliders live in their scene's PhysicsWorld while
// enabled on an active object.
class Collider : public Component {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);

  // Its place in the order colliders were first enabled (0 before): query results come in
  // this order, so a caller that wants only the first or last of them need not sort.
  uint32_t creationOrder() const { return seq_; }
  // Grows whenever the size or centre changes: with the transform's change stamp it says
  // whether a shape taken before still stands.
  uint32_t shapeVersion() const { return shapeVersion_; }

  // The body this collider moves with, or null when static.
  Rigidbody* attachedRigidbody() const;
  // The shape where the transform puts it now.
  virtual WorldShape worldShape() const = 0;
  Aabb bounds() const { return BoundsOf(worldShape()); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Called by the shapes when a size changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  Vector3 center_{0.0f};
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;      // in the world while >= 0
  uint32_t seq_ = 0;   // stable order of first registration, 0 before
  uint32_t shapeVersion_ = 0;
};

}  // namespace engine
