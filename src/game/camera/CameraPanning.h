#pragma once
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class InGameUI;
class TutorialBehaviour;

// The battle's camera rig: the fly-in from the enemy base after the start tap, then
// dragging on the field slides the view along z between two bounds. A drag, or a press
// held still long enough, counts as a pan; world press-and-holds read isPanning to
// cancel themselves.
class CameraPanning : public engine::Behaviour {
 public:
  static constexpr float kFlyInSpeed = 40.0f;       // units per second
  static constexpr float kFlyInArrival = 0.1f;      // snap to the rest pose this close
  static constexpr float kEnemyTowerOffset = 11.0f;  // the rig starts this far before it
  static constexpr float kPanDistance = 1.0f;       // ray-point travel that makes a pan
  static constexpr float kPanHoldSeconds = 1.2f;    // a still press becomes a pan this late
  static constexpr float kGrabDepth = 1.5f;         // grab point, in hit distances along the ray

  // z is the upper and w the lower bound of camPos's z; x and y are unused.
  engine::Vector4 CurrentRange{0.0f, 0.0f, 51.0f, -7.0f};
  engine::Ref<engine::Camera> cam;      // the pointer's ray comes through it
  engine::Ref<engine::GameObject> camPos;  // what panning moves; the view follows it
  int planeLayer = 1 << 12;             // mask of the ground plane's layers
  bool isPanning = false;
  engine::Ref<InGameUI> gameUI;
  float deltaTime = 0.0f;  // how long the current press has been held
  engine::Vector3 touchStart{0.0f};
  engine::Ref<TutorialBehaviour> tutorialBehaviour;
  engine::Animator* anim = nullptr;  // fetched, not used
  std::vector<engine::Ref<engine::GameObject>> towers;
  engine::Ref<engine::GameObject> enemyTower;
  bool SwerveActivate = false;
  engine::Vector3 firstPose{0.0f, 0.0f, -7.0f};  // the resting view; the scene sets it from its layout

  void Start() override;
  void Update() override;

  void GetComponents();
  // Bound to the start tap (through the battle controller).
  void StartCamAnim();
  // End of the fly-in.
  void AnimEvent();

  // The grab point under the pointer: 1.5 hit distances along the ray through the ground
  // plane; empty when the ray misses it.
  std::optional<engine::Vector3> MoveWithRay() const;
  bool IsPanning() const;
  bool IsMouseOverUIWithIgnores() const;

  bool flyingIn() const { return IsRunning(flyIn_); }

 private:
  engine::Routine CamAnim();
  void Press();
  void Hold();
  void CloseCardPanels();

  engine::Coroutine flyIn_;
  // Whether the held press began with panning enabled: one that began during the fly-in has
  // no grab point of its own and would jerk the view the moment the fly-in ends.
  bool pressCounts_ = false;
};

}  // namespace game
