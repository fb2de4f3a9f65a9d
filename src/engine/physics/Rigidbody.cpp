/*
 * Stores a body's settings locally and leaves its motion to the physics world. Enabling looks up
 * the world and registers the body; after that, setters store the value before notifying the
 * world, and velocities are read from and written to it. Without a world, velocities rest in local
 * fields and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
  world_ = &scene().System<PhysicsWorld>();
  world_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

// Also needs a slot, so a change made before one is assigned is only stored.
#define BULWARK_BODY_CHANGED() \
  if (world_ && slot_ >= 0) world_->BodyChanged(*this)

void Rigidbody::setIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  BULWARK_BODY_CHANGED();
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  BULWARK_BODY_CHANGED();
}

void Rigidbody::setMass(float m) {
  mass_ = std::max(1e-4f, m);
  BULWARK_BODY_CHANGED();
}

void Rigidbody::setDrag(float d) {
  drag_ = std::max(0.0f, d);
  BULWARK_BODY_CHANGED();
}

void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  BULWARK_BODY_CHANGED();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  BULWARK_BODY_CHANGED();
}

#undef BULWARK_BODY_CHANGED

Vector3 Rigidbody::velocity() const { return world_ ? world_->BodyVelocity(*this) : velocity_; }
Vector3 Rigidbody::angularVelocity() const { return world_ ? world_->BodyAngularVelocity(*this) : angularVelocity_; }

void Rigidbody::setVelocity(Vector3 v) {
  // The world takes both velocities together, so the current angular one is passed back unchanged.
  if (world_)
    world_->SetBodyVelocity(*this, v, angularVelocity());
  else
    velocity_ = v;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (world_)
    world_->SetBodyVelocity(*this, velocity(), w);
  else
    angularVelocity_ = w;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (world_) world_->AddBodyForce(*this, force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (world_) world_->AddBodyTorque(*this, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
  Vector3 at = transform().position();
  float distance = Distance(at, position);
  if (radius <= 0.0f || distance >= radius) return;
  // The lowered centre only tilts the direction; falloff uses the true distance: force 100, radius
  // 10, distance 4 gives 60.
  Vector3 dir = at - (position - Vec3::up * upwardsModifier);
  // At the lowered centre there is no direction to normalize, so the push goes straight up.
  dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3::up;
  AddForce(dir * (force * (1.0f - distance / radius)), mode);
}

bool Rigidbody::IsSleeping() const { return world_ && world_->BodySleeping(*this); }

void Rigidbody::WakeUp() {
  if (world_) world_->WakeBody(*this);
}

}  // namespace engine
