#pragma once
#include <cstddef>
#include <cstdint>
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
  // From the animator's OnEnable and OnDisable: whether it is active and enabled, kept here
  // so a frame's pass reads nothing of an animator that does not run.
  void SetRunning(Animator& animator, bool running);
  std::size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;
  std::vector<uint8_t> running_;  // by the same slots
  bool holes_ = false;
};

}  // namespace engine
