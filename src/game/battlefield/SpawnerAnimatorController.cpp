/*
 * Forwards a bool or trigger parameter to whichever animator the caller passes, and ignores the
 * call when that animator is null.
 */
#include "game/battlefield/SpawnerAnimatorController.h"

#include "engine/anim/Animator.h"

namespace game {

void SpawnerAnimatorController::AnimBool(std::string_view Value1, bool Value2, engine::Animator* anim) {
  if (anim) anim->SetBool(Value1, Value2);
}

void SpawnerAnimatorController::AnimTrigger(std::string_view Value1, engine::Animator* anim) {
  if (anim) anim->SetTrigger(Value1);
}

}  // namespace game
