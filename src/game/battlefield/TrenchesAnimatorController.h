#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace game {

// Pass-through to a trench's button animators, so scene bindings can reach them by name.
class TrenchesAnimatorController : public engine::Behaviour {
 public:
  void AnimBool(std::string name, bool value, engine::Animator* animator);
  void AnimTrigger(std::string name, engine::Animator* animator);
};

}  // namespace game
