#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Sets the parameters of the model's animation state machine.
class SoldierAnimatorController : public engine::Component {
 public:
  engine::Animator* anim = nullptr;

  void GetComponents();
  void AnimBool(std::string_view Value1, bool Value2);
  void AnimTrigger(std::string_view Value1);
  void SetCharacterAnim(int Index);
  // The "GunIndex" a soldier index plays with.
  static int GunIndexFor(int soldierIndex);
};

}  // namespace game
