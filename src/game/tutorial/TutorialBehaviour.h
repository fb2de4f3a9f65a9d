#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class InGameUI;

// The guided first battles: a step machine advanced by reports from the economy, the
// trenches and the HUD, with an arrow that points at the next thing to press.
class TutorialBehaviour : public engine::Behaviour {
 public:
  inline static const char* kTargetCaption = "TAP & HOLD TO SET TARGET";

  engine::GameObject* PanningTutorial = nullptr;
  engine::GameObject* tower = nullptr;  // the enemy tower
  engine::Text* tutorialText = nullptr;
  std::vector<engine::GameObject*> TutorialObjects;
  std::vector<engine::RectTransform*> TutorialObjectsUI;
  // What a step listens to once the drawer toggle TutorialObjectsUI[i] is open: the arrow
  // moves on to this purchase button, and back to the toggle when the drawer closes.
  std::vector<engine::RectTransform*> TutorialObjectsOpenUI;
  int currentState = 0;
  engine::GameObject* TutorialArrow = nullptr;
  bool Tutorial = true;
  engine::Ref<engine::GameObject> CurrentClickAbleObject;
  engine::Coroutine followRoutine;
  InGameUI* gameUI = nullptr;
  bool trenchSets = true;

  void Start() override;
  bool OnMessage(std::string_view name) override;  // "TutorialState1", "TutorialState5" from the HUD

  void TutorialState(int State);
  void SetLastTrenchTutorial();
  void ClickTowerTutorial();
  void OpenCamSwerve();
  void SwerveCamSwervePanel();
  void SetArrowPoseUI(engine::RectTransform* UIObject);
  void SetArrowPoses(engine::GameObject* pos);
  void ActivateTutorialHand(bool control);
  // Empties the caption; the result sequences call it, as the lesson no longer applies.
  void ClearCaption();
  // The HUD element the arrow is on this frame (null while it points into the field).
  engine::RectTransform* PointedUI() const;
  // The screen point the arrow shows: its tip (the centre of a plain marker).
  engine::Vector2 ArrowTip() const;

 private:
  engine::Routine FollowUI(engine::Ref<engine::RectTransform> target);
  engine::Routine FollowWorld(engine::Ref<engine::GameObject> target);
  void PlaceOnWorld(const engine::GameObject& target);
  void PlaceOnUI(const engine::RectTransform& target);
  // Where the target lies on the screen's plane (mirrored back from behind the camera), and
  // the nearest point toward it that is on the screen and clear of blocking HUD.
  static std::pair<engine::Vector2, engine::Vector2> ClearPointToward(engine::Vector3 screen);
  engine::RectTransform* Pointed(engine::RectTransform* target) const;
  void Reached(int state);
  void SetCaption(const char* text);
  void Finish();

  engine::Ref<engine::RectTransform> followedUI_;  // the HUD element last given to SetArrowPoseUI
};

}  // namespace game
