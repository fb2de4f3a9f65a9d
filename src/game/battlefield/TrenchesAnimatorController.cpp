/*
 * Forwards animator parameters by name to the animator the caller passes in; a null animator makes
 * either call do nothing.
 */
#include "game/battlefield/TrenchesAnimatorController.h"

#include "engine/anim/Animator.h"

namespace game {

void TrenchesAnimatorController::AnimBool(std::string name, bool value, engine::Animator* animator) {
  if (animator) animator->SetBool(name, value);
}

void TrenchesAnimatorController::AnimTrigger(std::string name, engine::Animator* animator) {
  if (animator) animator->SetTrigger(name);
}

}  // namespace game
