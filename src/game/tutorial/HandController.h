#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

// A hand (a touch marker) drawn where the pointer is, pressing while the button is held and
// tilting a little with the pointer's movement.
class HandController : public engine::Behaviour {
 public:
  engine::Animator* _animator = nullptr;  // bool "isHolding"
  bool _hideMouse = false;
  bool _swayActive = true;
  float intensity = 2.0f;  // degrees per unit of pointer movement
  float smooth = 8.0f;
  engine::Camera* UICamera = nullptr;
  engine::Quaternion origin_rotation{1, 0, 0, 0};
  bool _isHolding = false;
  engine::RectTransform* rectTransform = nullptr;

  void Start() override;
  void Update() override;
  void SetAnimator();
  void UpdateSway();
  // Where the sway turns the hand for a pointer movement (mx, my).
  engine::Quaternion SwayTarget(float mx, float my) const;
};

}  // namespace game
