#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along a local axis (`direction` 0 = x, 1 = y, 2 = z).
// `height` is the whole length including both caps; it never gets shorter than the
// diameter. The scale along the axis scales the height; the larger of the other two the radius.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int axis);
  WorldShape worldShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
