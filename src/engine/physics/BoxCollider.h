#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, in the object's local axes and scale.
class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  void setSize(Vector3 s);
  WorldShape worldShape() const override;

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
