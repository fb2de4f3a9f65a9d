#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world axes.
enum RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

// A body the physics world moves. Kinematic bodies follow their transform (and push
// simulated ones); simulated bodies are moved by the world, which writes their pose back
// to the transform after each step. The centre of mass is the object's origin.
class Rigidbody : public Component {
 public:
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vector3 w);

  // Ignored on kinematic bodies, as a kinematic body answers only to its transform.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, scaled by 1 - distance / radius; nothing beyond the radius.
  // `upwardsModifier` lowers the apparent centre so the push lifts more.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
  uint32_t seq_ = 0;
  // Velocities set while the body is outside a world, applied when it joins.
  Vector3 velocity_{0.0f}, angularVelocity_{0.0f};
};

}  // namespace engine
