/*
 * Ties a collider to its scene's PhysicsWorld while enabled and tells that world when its shape or
 * trigger flag changes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::setCenter(Vector3 c) {
  center_ = c;
  ShapeChanged();
}

void Collider::setIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  if (world_ && slot_ >= 0) world_->ColliderRebind(*this);
}

void Collider::ShapeChanged() {
  ++shapeVersion_;
  // world_ stays set after OnDisable, so slot_ decides; the version above rises either way.
  if (world_ && slot_ >= 0) world_->ColliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ && slot_ >= 0 ? world_->BodyOf(*this) : nullptr; }

void Collider::OnEnable() {
  world_ = &scene().System<PhysicsWorld>();
  world_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
