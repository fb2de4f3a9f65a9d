#include "game/tutorial/TutorialBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

using engine::GameObject;
using engine::RectTransform;

void TutorialBehaviour::Start() {
  gameUI = gameObject().scene().FindObjectOfType<InGameUI>();
  Tutorial = SaveLoadManager::IsTutorialShowed();
  trenchSets = SaveLoadManager::IsTrenchTutorialShowed();
  if (Tutorial) currentState = SaveLoadManager::GetTutorialState();
}

bool TutorialBehaviour::OnMessage(std::string_view name) {
  // The two HUD buttons that confirm a lesson step.
  if (name == "TutorialState1") TutorialState(1);
  else if (name == "TutorialState5") TutorialState(5);
  else return false;
  return true;
}

void TutorialBehaviour::TutorialState(int State) {
  if (!Tutorial) {
    ActivateTutorialHand(false);
    return;
  }
  if (currentState != State) return;
  const char* caption = "";
  switch (State) {
    case 0:
      if (TutorialObjectsUI.size() > 0) SetArrowPoseUI(TutorialObjectsUI[0]);
      ActivateTutorialHand(true);
      break;
    case 1:
      ActivateTutorialHand(false);
      break;
    case 2:
      if (!TutorialObjects.empty()) SetArrowPoses(TutorialObjects[0]);
      ActivateTutorialHand(true);
      caption = kTargetCaption;
      break;
    case 3:
      if (gameUI && gameUI->levelFinished) return;
      ActivateTutorialHand(false);
      SetCaption("");
      currentState = 4;
      SaveLoadManager::SetTutorialState(4);
      return;
    case 4:
      if (TutorialObjectsUI.size() > 1) SetArrowPoseUI(TutorialObjectsUI[1]);
      ActivateTutorialHand(true);
      break;
    case 5:
      ActivateTutorialHand(false);
      if (!trenchSets) Finish();
      break;
    default:
      return;
  }
  SetCaption(caption);
  ++currentState;
}

void TutorialBehaviour::Finish() {
  SaveLoadManager::SetTutorialShowed();
  Tutorial = false;
}

void TutorialBehaviour::SetLastTrenchTutorial() {
  if (!Tutorial || !trenchSets) return;
  if (tower) SetArrowPoses(tower);
  ActivateTutorialHand(true);
  SetCaption(kTargetCaption);
}

void TutorialBehaviour::ClickTowerTutorial() {
  if (currentState <= 3 || !Tutorial || !trenchSets) return;
  trenchSets = false;
  SaveLoadManager::SetTrenchTutorialShowed();
  if (currentState == 6) {
    Finish();
    ActivateTutorialHand(false);
  } else if (currentState == 5) {
    if (TutorialObjectsUI.size() > 1) SetArrowPoseUI(TutorialObjectsUI[1]);
    ActivateTutorialHand(true);
  } else {
    ActivateTutorialHand(false);
  }
}

void TutorialBehaviour::OpenCamSwerve() {
  if (PanningTutorial) PanningTutorial->SetActive(true);
}

void TutorialBehaviour::SwerveCamSwervePanel() {
  if (!PanningTutorial || !PanningTutorial->activeSelf()) return;
  PanningTutorial->SetActive(false);
  if (gameUI) gameUI->TutorialStart();
}

void TutorialBehaviour::ActivateTutorialHand(bool control) {
  if (TutorialArrow) TutorialArrow->SetActive(control);
}

void TutorialBehaviour::SetCaption(const char* text) {
  if (tutorialText) tutorialText->text = text;
}

void TutorialBehaviour::SetArrowPoseUI(RectTransform* UIObject) {
  CurrentClickAbleObject = UIObject ? &UIObject->gameObject() : nullptr;
  StopCoroutine(followRoutine);
  followRoutine = StartCoroutine(FollowUI(UIObject));
}

void TutorialBehaviour::SetArrowPoses(GameObject* pos) {
  CurrentClickAbleObject = pos;
  StopCoroutine(followRoutine);
  if (pos) PlaceOnWorld(*pos);
  followRoutine = StartCoroutine(FollowWorld(pos));
}

void TutorialBehaviour::PlaceOnWorld(const GameObject& target) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !TutorialArrow) return;
  // The HUD is a screen-space canvas, so the screen point is where the arrow goes.
  const engine::Vector3 screen = cam->WorldToScreenPoint(target.transform().position());
  if (auto* rt = TutorialArrow->GetComponent<RectTransform>()) rt->SetScreenCenter(engine::Vector2(screen));
}

engine::Routine TutorialBehaviour::FollowUI(engine::Ref<RectTransform> target) {
  while (true) {
    if (target && TutorialArrow)
      if (auto* rt = TutorialArrow->GetComponent<RectTransform>()) rt->SetScreenCenter(target->screenRect().center());
    co_await engine::WaitForNextFrame();
  }
}

engine::Routine TutorialBehaviour::FollowWorld(engine::Ref<GameObject> target) {
  while (true) {
    if (target) PlaceOnWorld(*target);
    co_await engine::WaitForNextFrame();
  }
}

}  // namespace game
