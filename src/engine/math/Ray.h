/*
 * Pairs a starting point with a direction and finds points along it.
 */
#pragma once
#include "engine/math/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
