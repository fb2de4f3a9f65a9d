/*
 * Keeps a capsule's sizes at zero or above and builds its world shape from the transform on
 * request.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::setRadius(float r) {
  radius_ = std::max(0.0f, r);
  ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  height_ = std::max(0.0f, h);
  ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  assert(axis >= 0 && axis < 3);
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

WorldShape CapsuleCollider::worldShape() const {
  const Transform& t = transform();
  Vector3 s = glm::abs(t.lossyScale());
  int a = direction_, b = (a + 1) % 3, c = (a + 2) % 3;
  WorldShape w;
  w.kind = ShapeKind::Capsule;
  w.axis = static_cast<uint8_t>(a);
  Quaternion rot = t.rotation();
  w.box = OrientedBox::From(t.TransformPoint(center()), Vector3(0.0f), rot);
  w.radius = radius_ * std::max(s[b], s[c]);
  // Distance from the centre to either cap's centre: height 2 and radius 0.5 at scale 1 give 0.5.
  // At a height below the diameter it is 0, which leaves a sphere.
  float half = std::max(0.0f, 0.5f * height_ * s[a] - w.radius);
  w.segment = w.box.axes[a] * half;
  return w;
}

}  // namespace engine
