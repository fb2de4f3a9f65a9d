/*
 * Keeps a box's size free of signs and works out its world shape from the transform on request.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::setSize(Vector3 s) {
  size_ = glm::abs(s);
  ShapeChanged();
}

WorldShape BoxCollider::worldShape() const {
  const Transform& t = transform();
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.box = OrientedBox::From(t.TransformPoint(center()), 0.5f * size_ * glm::abs(t.lossyScale()), t.rotation());
  return s;
}

}  // namespace engine
