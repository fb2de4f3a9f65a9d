/*
 * Leads the player through numbered lesson steps and keeps an arrow and a caption on the thing to
 * press next. A report enters through TutorialState, directly or by a HUD message, and counts only
 * if it names the current step, which then sets arrow and caption and moves on. The trench lesson
 * shares the arrow but leaves the step counter alone, and whichever of the two ends last closes
 * the tutorial. One coroutine at a time repositions the arrow each frame.
 */
#include "game/tutorial/TutorialBehaviour.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/battle/InGameUI.h"
#include "game/camera/UIHitFilter.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/tutorial/PointerArrow.h"

namespace game {

using engine::GameObject;
using engine::RectTransform;

void TutorialBehaviour::Start() {
  gameUI = gameObject().scene().FindObjectOfType<InGameUI>();
  // Both flags are true while their lesson is still to be given; Finish and ClickTowerTutorial
  // turn them false.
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
  // Early or repeated reports are dropped, not queued: at currentState 2, a report of 1 or 3
  // changes nothing.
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
      // Step 3 stays current, so a later report of 3 can still be taken.
      if (gameUI && gameUI->levelFinished) return;
      ActivateTutorialHand(false);
      SetCaption("");
      // Set by hand, with a return below, because the shared ++currentState would carry it on to
      // 5. No other step is saved, so Start can resume at 4.
      currentState = 4;
      SaveLoadManager::SetTutorialState(4);
      Reached(State);
      return;
    case 4:
      if (TutorialObjectsUI.size() > 1) SetArrowPoseUI(TutorialObjectsUI[1]);
      ActivateTutorialHand(true);
      break;
    case 5:
      ActivateTutorialHand(false);
      // With the trench lesson open the tutorial stays on; currentState becomes 6 below, which
      // tells ClickTowerTutorial to finish it.
      if (!trenchSets) Finish();
      break;
    default:
      return;
  }
  SetCaption(caption);
  ++currentState;
  Reached(State);
}

void TutorialBehaviour::Reached(int state) {
  engine::Trace::Emit("tutorial", {{"state", state}, {"next", currentState}, {"done", !Tutorial}});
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
  SetCaption("");  // the trench lesson is done
  engine::Trace::Emit("tutorial", {{"state", currentState}, {"lesson", "trench"}, {"done", currentState == 6}});
  // At 6 the steps were done and waited only for this lesson. At 5 the arrow belongs on
  // TutorialObjectsUI[1], where step 4 had put it, so it goes back there.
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
  // Requiring an open panel makes TutorialStart run once per opening, however often this is
  // called.
  if (!PanningTutorial || !PanningTutorial->activeSelf()) return;
  PanningTutorial->SetActive(false);
  if (gameUI) gameUI->TutorialStart();
}

void TutorialBehaviour::ActivateTutorialHand(bool control) {
  if (TutorialArrow) TutorialArrow->SetActive(control);
}

void TutorialBehaviour::ClearCaption() { SetCaption(""); }

void TutorialBehaviour::SetCaption(const char* text) {
  if (!tutorialText || tutorialText->text == text) return;
  tutorialText->text = text;
  engine::Trace::Emit("caption", {{"text", text}});
}

void TutorialBehaviour::SetArrowPoseUI(RectTransform* UIObject) {
  CurrentClickAbleObject = UIObject ? &UIObject->gameObject() : nullptr;
  followedUI_ = UIObject;
  // The old routine stops first, or two loops would both place the arrow every frame.
  StopCoroutine(followRoutine);
  followRoutine = StartCoroutine(FollowUI(UIObject));
}

RectTransform* TutorialBehaviour::PointedUI() const {
  return followedUI_ ? Pointed(followedUI_.get()) : nullptr;
}

RectTransform* TutorialBehaviour::Pointed(RectTransform* target) const {
  // An open drawer: the step waits for its purchase button, not for the toggle again.
  for (size_t i = 0; i < TutorialObjectsUI.size() && i < TutorialObjectsOpenUI.size(); ++i) {
    // The lists pair by index; a null partner, or none at that index, leaves the arrow on the
    // toggle.
    if (TutorialObjectsUI[i] != target || !TutorialObjectsOpenUI[i]) continue;
    auto* toggle = target->gameObject().GetComponent<engine::Toggle>();
    if (toggle && toggle->isOn() && TutorialObjectsOpenUI[i]->gameObject().activeInHierarchy())
      return TutorialObjectsOpenUI[i];
  }
  return target;
}

void TutorialBehaviour::SetArrowPoses(GameObject* pos) {
  CurrentClickAbleObject = pos;
  followedUI_ = nullptr;
  StopCoroutine(followRoutine);
  if (pos) PlaceOnWorld(*pos);
  followRoutine = StartCoroutine(FollowWorld(pos));
}

void TutorialBehaviour::PlaceOnWorld(const GameObject& target) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !TutorialArrow) return;
  // The HUD is a screen-space canvas, so the screen point is where the arrow goes.
  const engine::Vector3 screen = cam->WorldToScreenPoint(target.transform().position());
  // aim is the raw target point, clear the one moved onto open screen. Less than half a pixel
  // between them means nothing was moved.
  const auto [aim, clear] = ClearPointToward(screen);
  auto* pointer = TutorialArrow->GetComponent<PointerArrow>();
  if (!pointer) {
    if (auto* rt = TutorialArrow->GetComponent<RectTransform>()) rt->SetScreenCenter(clear);
  } else if (screen.z > 0.0f && glm::distance(aim, clear) < 0.5f) {
    pointer->PointAtPoint(clear);  // in sight: the tip on the target itself
  } else {
    pointer->PointToward(clear, aim);
  }
}

void TutorialBehaviour::PlaceOnUI(const RectTransform& target) {
  PointerArrow::PointAtRect(*TutorialArrow, target.screenRect());
}

engine::Vector2 TutorialBehaviour::ArrowTip() const {
  if (!TutorialArrow) return engine::Vector2(0.0f);
  if (auto* pointer = TutorialArrow->GetComponent<PointerArrow>()) return pointer->tip();
  return RectTransform::Of(*TutorialArrow).screenRect().center();
}

std::pair<engine::Vector2, engine::Vector2> TutorialBehaviour::ClearPointToward(engine::Vector3 screen) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  const engine::Vector2 centre(w * 0.5f, h * 0.5f);
  engine::Vector2 p(screen);
  // Behind the camera the projection mirrors: the target lies past the edge it mirrors from.
  if (screen.z <= 0.0f) p = centre + (centre - p) * 1000.0f;
  // Kept before clamping, so the caller still knows which way the target lies. On a 1000 by 500
  // screen, a target behind the camera projected to (600, 250) gets aim (-99500, 250); with a
  // margin of 20 the arrow waits at (20, 250) if no HUD blocks it.
  const engine::Vector2 aim = p;
  // Off the screen, or under HUD that keeps presses off the field: the arrow waits at the
  // nearest clear point on the way toward it, and panning brings the target to it.
  const float margin = 0.04f * std::min(w, h);
  p.x = engine::Mathf::Clamp(p.x, margin, w - margin);
  p.y = engine::Mathf::Clamp(p.y, margin, h - margin);
  // Each step covers a twentieth of the way left to the centre, so 64 steps leave about 4% of it.
  // The limit ends the loop when HUD blocks all the way; the point returned is then still blocked.
  for (int i = 0; i < 64 && UIHitFilter::IsBlockedAt(p); ++i) p += (centre - p) * 0.05f;
  return {aim, p};
}

engine::Routine TutorialBehaviour::FollowUI(engine::Ref<RectTransform> target) {
  while (true) {
    if (target && TutorialArrow) {
      // Resolved anew each frame, so the arrow and CurrentClickAbleObject change together when the
      // drawer opens or closes.
      RectTransform* at = Pointed(target.get());
      CurrentClickAbleObject = &at->gameObject();
      PlaceOnUI(*at);
    }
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
