#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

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

 private:
  engine::Routine FollowUI(engine::Ref<engine::RectTransform> target);
  engine::Routine FollowWorld(engine::Ref<engine::GameObject> target);
  void PlaceOnWorld(const engine::GameObject& target);
  void SetCaption(const char* text);
  void Finish();
};

}  // namespace game
