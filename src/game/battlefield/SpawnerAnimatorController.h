#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Pass-through parameter setters on a given animator (the bases' gates).
class SpawnerAnimatorController : public engine::Component {
 public:
  void AnimBool(std::string_view Value1, bool Value2, engine::Animator* anim);
  void AnimTrigger(std::string_view Value1, engine::Animator* anim);
};

}  // namespace game
