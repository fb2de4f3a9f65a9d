#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TrenchesControl;
class TowerBehaviour;

// Turns a press on a world object's collider into its press action and the end of that
// press, wherever the pointer is by then, into the trench's or tower's release.
class ButtonController : public engine::Component {
 public:
  TrenchesControl* trench = nullptr;  // sibling, if any
  TowerBehaviour* tower = nullptr;    // sibling, looked up only without a trench
  engine::Event<> pressEvent;         // bound by the scene builder
  engine::GameObject* button = nullptr;

  void Start() override;
  void Update() override;

  void GetComponents();
  bool IsMouseOverUIWithIgnores() const;
  // The end of a press that began on this object's collider.
  void OnMouseUp();

  // Whether the current press began on this object's collider.
  bool pressed() const { return pressed_; }

 private:
  bool HitsThisObject() const;

  bool pressed_ = false;
};

}  // namespace game
