#pragma once
#include <array>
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

// Makes soldiers look alive without skinned meshes: the model's parts (their roles found
// by object name, see MotionSettings) swing, recoil, crouch and sway from the animator's
// current state and clip time, blended with the previous state during a transition. Pure
// functions of the animator, so a screenshot at a given game time is always the same
// picture. The state names are the soldier controller's ("attack_rifle" counts as attack).
class SoldierMotion {
 public:
  explicit SoldierMotion(MotionSettings settings) : s_(std::move(settings)) {}

  // The whole model's pose relative to the animator's object (jumps, falls, sways).
  PartPose RootPose(const engine::Animator& animator) const;
  // The extra pose of a part in a role, turning about the role's joint.
  PartPose RolePose(const engine::Animator& animator, MotionRole role) const;
  // The role of a drawn object: its own name's, else the nearest parent's below the animator.
  MotionRole RoleOf(const engine::Animator& animator, const engine::GameObject& part) const;

  // Every role's pose at once, in the animator object's space: the root pose times the
  // role's own turn about its joint (MotionRole::None: the root pose alone).
  std::array<engine::Matrix4, kMotionRoles> PoseMatrices(const engine::Animator& animator) const;

  // The world matrix of `part` (on or under the animator's object) with the poses applied.
  engine::Matrix4 PosedWorldMatrix(const engine::Animator& animator, const engine::GameObject& part) const;

  // Parts simulated by physics (a ragdoll) keep the pose the physics world gives them.
  static bool IsRagdollPart(const engine::GameObject& part);

 private:
  PartPose StatePose(const std::string& state, float normalizedTime, MotionRole role) const;

  MotionSettings s_;
};

}  // namespace platform
