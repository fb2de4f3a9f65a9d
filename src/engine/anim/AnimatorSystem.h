#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Animator;
class Scene;

// Advances the scene's animators after the routines of each frame, in the order the
// animators woke (stable from run to run).
class AnimatorSystem : public SceneSystem {
 public:
  explicit AnimatorSystem(Scene&) {}

  void Animate(float dt) override;

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  std::size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;
  bool holes_ = false;
};

}  // namespace engine
