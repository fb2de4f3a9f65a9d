/*
 * Polls mouse button 0 and ties a press on this object to its release. A press that hits the
 * object's collider is remembered, then raises pressEvent unless the UI filter claims it. The
 * release goes to the sibling trench or tower even if pressEvent was held back.
 */
#include "game/camera/ButtonController.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/UIHitFilter.h"

namespace game {

void ButtonController::Start() { GetComponents(); }

void ButtonController::GetComponents() {
  button = &gameObject();
  trench = gameObject().GetComponent<TrenchesControl>();
  if (!trench) tower = gameObject().GetComponent<TowerBehaviour>();
}

bool ButtonController::IsMouseOverUIWithIgnores() const { return UIHitFilter::IsMouseOverUIWithIgnores(); }

bool ButtonController::HitsThisObject() const {
  engine::Camera* main = engine::Camera::main();
  if (!main) return false;
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(main->ScreenPointToRay(engine::Input::mousePosition()));
  // Compares the object itself, so a hit on a child's collider does not count.
  return hit && hit->collider && &hit->collider->gameObject() == &gameObject();
}

void ButtonController::Update() {
  // The release belongs to a press on the collider whatever the HUD did with it, so it is
  // tracked before the filter.
  if (engine::Input::GetMouseButtonUp(0) && pressed_) {
    // Cleared before the call, so one press gives one release.
    pressed_ = false;
    OnMouseUp();
  }
  if (!engine::Input::GetMouseButtonDown(0)) return;
  if (!HitsThisObject()) return;
  pressed_ = true;
  if (IsMouseOverUIWithIgnores()) return;
  pressEvent.Invoke();
}

void ButtonController::OnMouseUp() {
  if (trench) {
    trench->MouseUpEvent();
  } else if (tower) {
    tower->MouseUpEvent();
  }
}

}  // namespace game
