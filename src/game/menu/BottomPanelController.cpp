/*
 * Collects the animators of its direct children at start, selects the last one, and then moves the
 * selection by index.
 */
#include "game/menu/BottomPanelController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void BottomPanelController::Start() {
  anims.clear();
  for (int i = 0; i < transform().childCount(); ++i)
    if (auto* a = transform().GetChild(i)->gameObject().GetComponent<engine::Animator>()) anims.push_back(a);
  if (!anims.empty()) anims.back()->SetTrigger("Select");
}

// Index counts the collected animators, not the children; one out of range unselects all tabs.
void BottomPanelController::AnimSet(int Index) {
  for (size_t i = 0; i < anims.size(); ++i) anims[i]->SetTrigger(static_cast<int>(i) == Index ? "Select" : "UnSelect");
}

}  // namespace game
