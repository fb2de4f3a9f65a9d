/*
 * Takes over the tutorial's arrow when the menu tutorial is due and keeps it on a UI target. Start
 * reads whether it is due and finds the arrow, so MenuTrigger does nothing before that; afterwards
 * it stops the other tutorial, stores the trigger and starts the coroutine that aims the arrow.
 */
#include "game/tutorial/MenuTutorialOnGameplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/tutorial/PointerArrow.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

void MenuTutorialOnGameplay::Start() {
  if (!TutorialBehaviour) TutorialBehaviour = gameObject().scene().FindObjectOfType<game::TutorialBehaviour>();
  MenuTutorial = SaveLoadManager::IsTutorialMenuShowed();
  if (TutorialBehaviour) TutorialArrow = TutorialBehaviour->TutorialArrow;
}

void MenuTutorialOnGameplay::MenuTrigger() {
  if (!MenuTutorial) return;
  if (TutorialBehaviour) {
    TutorialBehaviour->StopAllCoroutines();  // its arrow is ours from now on
    TutorialBehaviour->setEnabled(false);
  }
  if (TutorialArrow) TutorialArrow->SetActive(true);
  SaveLoadManager::SetTutorial_MenuTrigger(1);
  SetArrowPoseUI(TutorialObjectsUI);
}

void MenuTutorialOnGameplay::SetArrowPoseUI(engine::RectTransform* UIObject) {
  // With two followers running, each would pull the arrow to its own target every frame.
  StopCoroutine(follow_);
  follow_ = StartCoroutine(FollowUIObject(UIObject));
}

engine::Routine MenuTutorialOnGameplay::FollowUIObject(engine::Ref<engine::RectTransform> UIObject) {
  while (true) {
    // The rectangle is read anew each frame, so the arrow keeps up with a moving target; without a
    // target it stays where it was.
    if (UIObject && TutorialArrow)
      PointerArrow::PointAtRect(*TutorialArrow, UIObject->screenRect());
    co_await engine::WaitForNextFrame();
  }
}

}  // namespace game
