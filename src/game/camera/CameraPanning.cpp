/*
 * Flies the rig to its resting pose, then turns drags over the ground plane into movement along z.
 * Press records the grab point; Hold first decides whether the press is a pan and from then on
 * moves camPos. SwerveActivate gates both and is turned on by AnimEvent when the fly-in ends.
 */
#include "game/camera/CameraPanning.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"
#include "game/battle/InGameUI.h"
#include "game/camera/UIHitFilter.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

void CameraPanning::Start() {
  GetComponents();
  towers.clear();
  for (engine::GameObject* t : scene().FindGameObjectsWithTag("Tower")) {
    towers.emplace_back(t);
    // If several towers are on this layer, the last one found is kept.
    if (t->layer() == 9) enemyTower = t;
  }
  // Start by showing the enemy base.
  if (enemyTower) transform().setPosition(engine::Vector3(0.0f, 0.0f, enemyTower->transform().position().z - kEnemyTowerOffset));
  SwerveActivate = false;
  anim = gameObject().GetComponent<engine::Animator>();
}

void CameraPanning::GetComponents() {
  gameUI = scene().FindObjectOfType<InGameUI>();
  tutorialBehaviour = scene().FindObjectOfType<TutorialBehaviour>();
}

void CameraPanning::StartCamAnim() {
  // A second start must stop the first, or two routines would both move the rig each frame.
  StopCoroutine(flyIn_);
  flyIn_ = StartCoroutine(CamAnim());
}

engine::Routine CameraPanning::CamAnim() {
  while (true) {
    engine::Vector3 p = transform().position();
    if (engine::Distance(p, firstPose) < kFlyInArrival) {
      transform().setPosition(firstPose);
      AnimEvent();
      co_return;
    }
    // At 40 units per second a 0.02 s frame moves 0.8; MoveTowards stops at the goal, so a long
    // frame cannot overshoot firstPose.
    transform().setPosition(engine::MoveTowards(p, firstPose, kFlyInSpeed * engine::Time::deltaTime()));
    co_await engine::WaitForNextFrame();
  }
}

void CameraPanning::AnimEvent() {
  if (tutorialBehaviour && tutorialBehaviour->Tutorial) {
    tutorialBehaviour->OpenCamSwerve();  // the panning lesson starts the battle on the first pan
  } else if (gameUI) {
    gameUI->TutorialStart();
  }
  SwerveActivate = true;
}

std::optional<engine::Vector3> CameraPanning::MoveWithRay() const {
  if (!cam) return std::nullopt;
  engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray, engine::Physics::Infinity, planeLayer);
  if (!hit) return std::nullopt;
  // A hit 20 units away gives a point 30 units along the ray, beyond the plane.
  return ray.GetPoint(hit->distance * kGrabDepth);
}

bool CameraPanning::IsPanning() const {
  std::optional<engine::Vector3> point = MoveWithRay();
  // Off the plane there is no pan, however long the press has lasted.
  if (!point) return false;
  return engine::Distance(touchStart, *point) >= kPanDistance || deltaTime >= kPanHoldSeconds;
}

bool CameraPanning::IsMouseOverUIWithIgnores() const { return UIHitFilter::IsMouseOverUIWithIgnores(); }

void CameraPanning::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    pressCounts_ = SwerveActivate;
    if (SwerveActivate) Press();
  }
  // While the UI filter claims the pointer the hold pauses, its time count included.
  if (engine::Input::GetMouseButton(0) && pressCounts_ && !IsMouseOverUIWithIgnores() && SwerveActivate) Hold();
  if (engine::Input::GetMouseButtonUp(0)) {
    isPanning = false;
    pressCounts_ = false;
  }
}

void CameraPanning::Press() {
  if (std::optional<engine::Vector3> point = MoveWithRay()) {
    touchStart = *point;
    deltaTime = 0.0f;
    isPanning = false;
  }
  if (!IsMouseOverUIWithIgnores()) CloseCardPanels();
}

void CameraPanning::CloseCardPanels() {
  if (!gameUI) return;
  if (engine::Toggle* t = gameUI->soldier_CardsUIToggle; t && t->isOn()) t->setIsOn(false);
  if (engine::Toggle* t = gameUI->skill_CardsUIToggle; t && t->isOn()) t->setIsOn(false);
  if (engine::GameObject* info = gameUI->CardInfo; info && info->activeSelf()) info->SetActive(false);
}

void CameraPanning::Hold() {
  deltaTime += engine::Time::deltaTime();
  if (!isPanning) {
    isPanning = IsPanning();
    // The frame that makes the press a pan moves nothing; dragging starts on the next one.
    return;
  }
  std::optional<engine::Vector3> point = MoveWithRay();
  if (tutorialBehaviour) tutorialBehaviour->SwerveCamSwervePanel();
  if (!point || !camPos) return;
  engine::Transform& t = camPos->transform();
  engine::Vector3 p = t.position();
  // Grabbed at z 12 with the pointer now at z 10, dz is 2 and the rig moves up by 2; once the view
  // has followed, the ray reads 12 again, so touchStart needs no update.
  float dz = touchStart.z - point->z;
  // Bounded before the step, so a step may overshoot once; the next push outward puts it back.
  if (p.z >= CurrentRange.z && dz > 0.0f) {
    p.z = CurrentRange.z;
    dz = 0.0f;
  } else if (p.z <= CurrentRange.w && dz < 0.0f) {
    p.z = CurrentRange.w;
    dz = 0.0f;
  }
  // With an upper bound of 51, a rig at 50.5 given a dz of 2 lands at 52.5, and the next outward
  // push sets it to 51.
  p.z += dz;
  t.setPosition(p);
}

}  // namespace game
