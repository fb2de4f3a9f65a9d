#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class SoldierAnimatorController;
class SoldierCombat;
class SoldierMovement;

// On the soldier's model: turns its animation events into a shot, the end of the drop
// into a trench and the start of the jump out of it.
class AnimatorTriggers : public engine::Component {
 public:
  SoldierCombat* soldier_Combat = nullptr;
  SoldierAnimatorController* animController = nullptr;
  SoldierMovement* soldier_Movement = nullptr;

  void Start() override;
  bool OnMessage(std::string_view name) override;

 private:
  void Find();
};

}  // namespace game
