#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class CardManager;

// The menu side of the menu tutorial: armed by a won battle that brought a new card, it
// locks the other menu buttons and walks an arrow over the card screen's button, the new
// card and its unlock button, until that card is unlocked.
class MenuTutorialOnMenu : public engine::Behaviour {
 public:
  std::vector<engine::Button*> menuButtons;
  engine::GameObject* tutorialArrow = nullptr;
  engine::RectTransform* TutorialObjectsUI = nullptr;
  CardManager* card_Manager = nullptr;
  bool triggered = false;

  void Start() override;
  void CardUIButtonClicked();
  void CardClicked(engine::Button* ActiveButton);
  void TutorialComplete();
  void AddClosedButtons(engine::Button* Obj);
  void SetArrowPoseUI(engine::RectTransform* UIObject);
  engine::Routine FollowUIObject(engine::Ref<engine::RectTransform> UIObject);

 private:
  void SetButtons(bool interactable);
  engine::Coroutine follow_;
};

}  // namespace game
