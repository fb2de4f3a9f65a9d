#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // from the other collider toward this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision message tells its receiver about the other side. The pointers are
// good for the duration of the call; keep a Ref to hold on to anything.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, null when static
  GameObject* gameObject = nullptr;  // the other collider's object
  // The other body's velocity relative to this one's at the start of the step.
  Vector3 relativeVelocity{0.0f};
  // The impulse the solver applied to this side in the step (empty on exit).
  Vector3 impulse{0.0f};
  std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
