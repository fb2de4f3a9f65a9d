/*
 * Poses a soldier's parts by formula from the animator's state names and normalized times.
 * StatePose gives one role's offset and angles, RolePose blends two states during a transition,
 * and PoseMatrices turns the results into matrices with the root's motion in front.
 * PosedWorldMatrix picks the matrix for a part's role and applies it in the animator's space.
 * Nothing is kept between calls, so a pose depends only on the settings, the animator and the
 * part.
 */
#include "platform/render/SoldierMotion.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace platform {

namespace {
using engine::Matrix4;
using engine::Vector3;
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;

// Euler angles are mixed per component, with no shortest way round: 0 to -45 degrees at weight
// 0.25 gives -11.25.
PartPose Blend(const PartPose& a, const PartPose& b, float weightOfB) {
  return {a.offset + (b.offset - a.offset) * weightOfB, a.euler + (b.euler - a.euler) * weightOfB};
}

// Floor rather than truncation keeps negative times in range too: -0.25 gives 0.75.
float Fraction(float t) { return t - std::floor(t); }

// Applied right to left: the joint goes to the origin, the part turns, then it returns with the
// offset added. The joint itself moves only by the offset.
Matrix4 PoseMatrix(const PartPose& p, Vector3 pivot) {
  Matrix4 m = glm::translate(Matrix4(1.0f), p.offset + pivot);
  m *= glm::mat4_cast(engine::Euler(p.euler));
  return glm::translate(m, -pivot);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// Role None stands for the whole model here. A role that a state does not mention keeps the
// default pose.
PartPose SoldierMotion::StatePose(const std::string& state, float normalizedTime, MotionRole r) const {
  using R = MotionRole;
  const bool root = r == R::None;
  // Looping motion uses t, motion that must hold its end uses once: at 1.25 they are 0.25 and 1.
  const float t = Fraction(normalizedTime), once = engine::Mathf::Clamp01(normalizedTime);
  const float wave = std::sin(kTwoPi * t);
  const bool arm = r == R::ArmL || r == R::ArmR, leg = r == R::LegL || r == R::LegR;
  const float side = (r == R::LegL || r == R::ArmR) ? 1.0f : -1.0f;  // opposite arm and leg swing together
  PartPose p;
  if (state == "run") {
    // The absolute value gives two bobs a cycle, one for each leg swing, and never dips below the
    // rest height.
    if (root) p.offset.y = s_.runBob * std::abs(wave);
    else if (leg) p.euler.x = side * s_.runLegSwing * wave;
    else if (arm) p.euler.x = side * s_.runArmSwing * wave;
  } else if (StartsWith(state, "attack")) {
    // The shot lands mid-clip; the kick decays quickly after it.
    float kick = t >= 0.5f ? std::exp(-(t - 0.5f) * 14.0f) : 0.0f;
    // Kick is 0 before mid-clip, 1 at t 0.5 and about 0.25 at 0.6, so the arms jump from -35 to
    // -27 degrees and settle back.
    if (root) p.euler.x = -s_.attackKick * kick;
    else if (arm) p.euler.x = -35.0f + 8.0f * kick;
    else if (r == R::Gun) p.offset.z = -s_.attackRecoil * kick;
  } else if (state == "drop") {
    if (root) p.offset.y = -s_.dropCrouch * once;
    else if (leg) p.euler.x = -45.0f * once;
    else if (r == R::Body) p.euler.x = 15.0f * once;
  } else if (state == "climb") {
    // Two reaches a cycle, with the arms in opposition: at t 0.125 reach is 1, so the left arm is
    // fully raised and the right one down.
    float reach = 0.5f + 0.5f * std::sin(kTwoPi * 2.0f * t);
    if (root) p.offset.y = 0.2f * once;
    else if (r == R::ArmL) p.euler.x = -s_.climbArmRaise * reach;
    else if (r == R::ArmR) p.euler.x = -s_.climbArmRaise * (1.0f - reach);
    else if (leg) p.euler.x = -30.0f * reach;
  } else if (state == "stun") {
    if (root) p.euler.z = s_.stunSway * std::sin(kTwoPi * 2.0f * t);
    else if (arm) p.euler.z = (r == R::ArmL ? -1.0f : 1.0f) * 25.0f;
  } else if (state == "win") {
    float hop = std::abs(std::sin(kTwoPi * t));
    if (root) p.offset.y = s_.winJump * hop;
    else if (r == R::ArmL) p.euler.x = -165.0f + 15.0f * wave;
    else if (r == R::ArmR) p.euler.x = -165.0f - 15.0f * wave;
  } else if (state == "dead") {
    // The fall takes the first third of the clip and then holds: at a sixth the tilt is half, 42.5
    // degrees by default.
    if (root) p.euler.x = -s_.deadTilt * engine::Mathf::Clamp01(normalizedTime * 3.0f);
  } else {  // idle and anything unknown: breathing
    if (r == R::Body || r == R::Head) p.offset.y = s_.idleBreath * wave;
  }
  return p;
}

PartPose SoldierMotion::RootPose(const engine::Animator& a) const { return RolePose(a, MotionRole::None); }

// Each state is sampled at its own time, so the outgoing motion keeps its phase while it fades.
PartPose SoldierMotion::RolePose(const engine::Animator& a, MotionRole role) const {
  if (!a.controller()) return {};
  PartPose now = StatePose(a.currentStateName(), a.normalizedTime(), role);
  if (!a.isInTransition()) return now;
  PartPose before = StatePose(a.previousStateName(), a.previousNormalizedTime(), role);
  return Blend(before, now, a.blendWeight());
}

// The nearest named ancestor wins, so a mesh below a limb moves with it. The animator's own name
// is not consulted.
MotionRole SoldierMotion::RoleOf(const engine::Animator& a, const engine::GameObject& part) const {
  for (const engine::Transform* t = &part.transform(); t && t != &a.transform(); t = t->parent())
    if (MotionRole r = s_.RoleOf(t->gameObject().name()); r != MotionRole::None) return r;
  return MotionRole::None;
}

bool SoldierMotion::IsRagdollPart(const engine::GameObject& part) {
  const auto* body = part.GetComponentInParent<engine::Rigidbody>();
  return body && body->enabled() && !body->isKinematic();
}

// Indexed by the role's enum value, so kMotionRoles must match the enum. Limbs turn about their
// unposed pivots first, then follow the root.
std::array<Matrix4, kMotionRoles> SoldierMotion::PoseMatrices(const engine::Animator& a) const {
  std::array<Matrix4, kMotionRoles> out;
  out[0] = PoseMatrix(RootPose(a), Vector3(0.0f));
  for (int r = 1; r < kMotionRoles; ++r)
    out[r] = out[0] * PoseMatrix(RolePose(a, static_cast<MotionRole>(r)), s_.pivots[r]);
  return out;
}

// Ragdoll parts keep their plain transform, as physics moves them. Others go into the animator's
// space, are posed there and return to the world.
Matrix4 SoldierMotion::PosedWorldMatrix(const engine::Animator& a, const engine::GameObject& part) const {
  Matrix4 world = part.transform().localToWorldMatrix();
  if (IsRagdollPart(part)) return world;
  const Matrix4 pose = PoseMatrices(a)[static_cast<int>(RoleOf(a, part))];
  Matrix4 animWorld = a.transform().localToWorldMatrix();
  return animWorld * pose * glm::inverse(animWorld) * world;
}

}  // namespace platform
