#pragma once

namespace engine {

class Scene;

// A per-scene engine service (physics world, animators) with hooks into the frame.
// Systems are created on first use and destroyed after every object of the scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // After every FixedUpdate of a physics step.
  virtual void FixedStep(float dt) {}
  // After the routines of a frame.
  virtual void Animate(float dt) {}
  // After deferred destruction at the end of a frame.
  virtual void EndOfFrame() {}
};

}  // namespace engine
