#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class TutorialBehaviour;

// The battle side of the menu tutorial: after the first won battle that brings a new card
// it arms the tutorial for the next menu visit and points the arrow at the way there.
class MenuTutorialOnGameplay : public engine::Behaviour {
 public:
  game::TutorialBehaviour* TutorialBehaviour = nullptr;
  engine::RectTransform* TutorialObjectsUI = nullptr;
  bool MenuTutorial = false;
  engine::GameObject* TutorialArrow = nullptr;

  void Start() override;
  void MenuTrigger();
  void SetArrowPoseUI(engine::RectTransform* UIObject);
  engine::Routine FollowUIObject(engine::Ref<engine::RectTransform> UIObject);

 private:
  engine::Coroutine follow_;
};

}  // namespace game
