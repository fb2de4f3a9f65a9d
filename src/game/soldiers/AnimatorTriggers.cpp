/*
 * Turns named animation events on the model into calls on the soldier's components, which sit on
 * the parent object. Find caches those components, from Start or from the first message, and
 * OnMessage returns whether the name was one it handles.
 */
#include "game/soldiers/AnimatorTriggers.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"

namespace game {

void AnimatorTriggers::Find() {
  engine::Transform* root = transform().parent();
  // Without a parent the pointers stay null, and each event below checks its own before use.
  if (!root) return;
  soldier_Combat = root->gameObject().GetComponent<SoldierCombat>();
  animController = root->gameObject().GetComponent<SoldierAnimatorController>();
  soldier_Movement = root->gameObject().GetComponent<SoldierMovement>();
}

void AnimatorTriggers::Start() { Find(); }

bool AnimatorTriggers::OnMessage(std::string_view name) {
  // An event can fire in the frame the soldier is created, before Start.
  if (!soldier_Combat) Find();
  if (name == "AttackEvent") {
    if (soldier_Combat) soldier_Combat->AttackEnemy();
    // The sound does not depend on the combat component: without one, or for an index other than
    // 4, "shot" is played.
    const SoldierBehaviour* self = soldier_Combat ? soldier_Combat->soldier_Behaviour : nullptr;
    if (AudioManager* audioManager = AudioManager::Current()) audioManager->PlayIfIdle(self && self->soldierIndex == 4 ? "flame" : "shot");
    return true;
  }
  if (name == "DownEvent") {
    if (animController) animController->AnimBool("Down", false);
    return true;
  }
  if (name == "UpEvent") {
    if (soldier_Movement) soldier_Movement->JumpTrigger();
    return true;
  }
  return false;
}

}  // namespace game
