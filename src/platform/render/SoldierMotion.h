#pragma once
#include <string>

#include "engine/math/Math.h"
#include "platform/render/RenderSettings.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace platform {

// An offset and a turn (Euler degrees) added to a part's own pose.
struct PartPose {
  engine::Vector3 offset{0.0f};
  engine::Vector3 euler{0.0f};
};

// Makes soldiers look alive without skinned meshes: the model's parts (found by their
// object names) swing, recoil, crouch and sway from the animator's current state and
// clip time, blended with the previous state during a transition. Pure functions of the
// animator, so a screenshot at a given game time is always the same picture.
class SoldierMotion {
 public:
  explicit SoldierMotion(MotionSettings settings) : s_(std::move(settings)) {}

  // The whole model's pose relative to the animator's object (jumps, falls, sways).
  PartPose RootPose(const engine::Animator& animator) const;
  // The extra pose of the part with this object name; zero for names that are not parts.
  PartPose PartPoseOf(const engine::Animator& animator, const std::string& partName) const;

  // The world matrix of `part` (a descendant of the animator's object, or that object)
  // with both poses applied. Limbs turn about the top of their unit mesh.
  engine::Matrix4 PosedWorldMatrix(const engine::Animator& animator, const engine::GameObject& part) const;

  // Parts simulated by physics (a ragdoll) keep the pose the physics world gives them.
  static bool IsRagdollPart(const engine::GameObject& part);

 private:
  PartPose StatePose(const std::string& state, float normalizedTime, const std::string& partName) const;
  bool IsLimb(const std::string& partName) const;

  MotionSettings s_;
};

}  // namespace platform
