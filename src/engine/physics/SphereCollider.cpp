/*
 * Builds a sphere's world-space shape from its local radius and the object's transform.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::setRadius(float r) {
  // A negative or NaN radius becomes 0.
  radius_ = std::max(0.0f, r);
  ShapeChanged();
}

WorldShape SphereCollider::worldShape() const {
  const Transform& t = transform();
  // A mirrored scale still counts: radius 0.5 under (1, -3, 2) gives 1.5.
  Vector3 s = glm::abs(t.lossyScale());
  WorldShape w;
  w.kind = ShapeKind::Sphere;
  w.box = OrientedBox::From(t.TransformPoint(center()), Vector3(0.0f), t.rotation());
  w.radius = radius_ * std::max({s.x, s.y, s.z});
  return w;
}

}  // namespace engine
