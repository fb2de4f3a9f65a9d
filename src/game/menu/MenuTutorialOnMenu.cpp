/*
 * Runs the menu tutorial as a chain of calls, each moving the arrow to the next target: Start
 * points at TutorialObjectsUI, CardUIButtonClicked at a card ready to open, CardClicked at the
 * button it is given. The triggered flag, read from the store in Start, gates these steps, and
 * TutorialComplete clears it both here and in the store.
 */
#include "game/menu/MenuTutorialOnMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/CardManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/tutorial/PointerArrow.h"

namespace game {

void MenuTutorialOnMenu::Start() {
  triggered = SaveLoadManager::IsTutorial_MenuTriggerShowed();
  if (!card_Manager) card_Manager = gameObject().GetComponent<CardManager>();
  if (!triggered) return;
  SetButtons(false);
  if (tutorialArrow) tutorialArrow->SetActive(true);
  SetArrowPoseUI(TutorialObjectsUI);
}

void MenuTutorialOnMenu::SetButtons(bool interactable) {
  for (engine::Button* b : menuButtons)
    if (b) b->setInteractable(interactable);
}

void MenuTutorialOnMenu::CardUIButtonClicked() {
  if (!triggered || !card_Manager) return;
  engine::RectTransform* target = nullptr;
  for (auto* cards : {&card_Manager->soldierCards, &card_Manager->skillCards})
    for (CardManager::Card& c : *cards) {
      if (!c.CardButton) continue;
      // If several cards are ready, the last one visited becomes the target, skill cards coming
      // after soldier cards; the ready ones stay out of the locked list.
      if (c.ReadyForOpen)
        target = &engine::RectTransform::Of(c.CardButton->gameObject());
      else
        AddClosedButtons(c.CardButton);
    }
  if (tutorialArrow) tutorialArrow->SetActive(true);
  SetArrowPoseUI(target);
}

void MenuTutorialOnMenu::AddClosedButtons(engine::Button* Obj) {
  // Joining menuButtons also means that TutorialComplete unlocks this button again with the
  // others.
  menuButtons.push_back(Obj);
  SetButtons(false);
}

void MenuTutorialOnMenu::CardClicked(engine::Button* ActiveButton) {
  if (!triggered) return;
  if (tutorialArrow) tutorialArrow->SetActive(true);
  SetArrowPoseUI(ActiveButton ? &engine::RectTransform::Of(ActiveButton->gameObject()) : nullptr);
}

void MenuTutorialOnMenu::TutorialComplete() {
  if (!triggered) return;
  if (tutorialArrow) tutorialArrow->SetActive(false);
  StopCoroutine(follow_);
  // With the trigger stored as 0, the next Start returns before it locks anything.
  SaveLoadManager::SetTutorial_MenuTrigger(0);
  SaveLoadManager::SetTutorialMenuShowed();
  SetButtons(true);
  triggered = false;
}

void MenuTutorialOnMenu::SetArrowPoseUI(engine::RectTransform* UIObject) {
  // The previous follower is stopped first, so two loops never pull the arrow to different
  // targets.
  StopCoroutine(follow_);
  follow_ = StartCoroutine(FollowUIObject(UIObject));
}

engine::Routine MenuTutorialOnMenu::FollowUIObject(engine::Ref<engine::RectTransform> UIObject) {
  while (true) {
    // Tested on each frame, as the target may be null; the arrow then keeps its last pose while
    // the loop goes on.
    if (UIObject && tutorialArrow)
      PointerArrow::PointAtRect(*tutorialArrow, UIObject->screenRect());
    co_await engine::WaitForNextFrame();
  }
}

}  // namespace game
