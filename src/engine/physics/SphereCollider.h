#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  WorldShape worldShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
