/*
 * Forwards named parameters to the state machine on the soldier's model; a missing animator is
 * looked up at the call, and without one the call does nothing.
 */
#include "game/soldiers/SoldierAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void SoldierAnimatorController::GetComponents() {
  // The state machine sits on the model, the root's first child.
  if (engine::Transform* model = transform().GetChild(0))
    anim = model->gameObject().GetComponent<engine::Animator>();
}

void SoldierAnimatorController::AnimBool(std::string_view Value1, bool Value2) {
  if (!anim) GetComponents();
  if (anim) anim->SetBool(Value1, Value2);
}

void SoldierAnimatorController::AnimTrigger(std::string_view Value1) {
  if (!anim) GetComponents();
  if (anim) anim->SetTrigger(Value1);
}

int SoldierAnimatorController::GunIndexFor(int soldierIndex) {
  switch (soldierIndex) {
    case 1:
      return 1;
    case 3:
      return 1;
    case 4:
      return 2;
    default:
      return 0;
  }
}

// The lookup runs even when an animator is already held. Index 4 sets the parameter to 2, 1 and 3
// set it to 1, and others, 2 included, set it to 0.
void SoldierAnimatorController::SetCharacterAnim(int Index) {
  GetComponents();
  if (anim) anim->SetInteger("GunIndex", GunIndexFor(Index));
}

}  // namespace game
