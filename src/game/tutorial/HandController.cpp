/*
 * Keeps a hand on the pointer, passes the held state to the animator and tilts the hand with the
 * pointer's movement. Start has to run first: it fetches the RectTransform that Update uses and
 * records the rest rotation the sway builds on.
 */
#include "game/tutorial/HandController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Input;
using engine::Quaternion;
using engine::Vector3;

void HandController::Start() {
  rectTransform = &engine::RectTransform::Of(gameObject());
  if (_hideMouse) Input::setCursorVisible(false);
  origin_rotation = transform().localRotation();
  if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
}

void HandController::Update() {
  // A screen-space HUD: the pointer's screen point is where the hand goes.
  const Vector3 pointer = Input::mousePosition();
  rectTransform->SetScreenCenter(engine::Vector2(pointer.x, pointer.y));
  if (Input::GetMouseButtonDown(0))
    _isHolding = true;
  else if (Input::GetMouseButtonUp(0) && _isHolding)
    _isHolding = false;
  SetAnimator();
  if (_swayActive) UpdateSway();
}

void HandController::SetAnimator() {
  if (_animator) _animator->SetBool("isHolding", _isHolding);
}

// The result is not of unit length; UpdateSway normalises after blending. With an identity
// origin_rotation only movement on both axes tilts the hand: 10 and 10 at intensity 2 make two
// turns of 20 degrees, whose product has a z of about 0.03, a tilt of roughly 3.5 degrees.
Quaternion HandController::SwayTarget(float mx, float my) const {
  const Quaternion a = glm::angleAxis(glm::radians(-(mx * intensity)), Vector3(0, 1, 0));
  const Quaternion b = glm::angleAxis(glm::radians(my * intensity), Vector3(1, 0, 0));
  const Quaternion c = origin_rotation * a * b;
  return Quaternion(1.0f, 0.0f, 0.0f, c.z);  // w, x, y, z: only the tilt in the screen plane
}

void HandController::UpdateSway() {
  const Quaternion target = SwayTarget(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
  // The clamp stops a long frame, over 0.125 s at smooth 8, from swinging past the target.
  const float t = std::clamp(engine::Time::deltaTime() * smooth, 0.0f, 1.0f);
  // Normalised linear blend, the short way round.
  Quaternion from = transform().localRotation();
  Quaternion to = glm::dot(from, target) < 0.0f ? -target : target;
  transform().setLocalRotation(glm::normalize(from * (1.0f - t) + to * t));
}

}  // namespace game
