/*
 * Plain result of one ray hit, whose collider and rigidbody pointers own nothing.
 */
#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
