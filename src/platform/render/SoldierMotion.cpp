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

PartPose Blend(const PartPose& a, const PartPose& b, float weightOfB) {
  return {a.offset + (b.offset - a.offset) * weightOfB, a.euler + (b.euler - a.euler) * weightOfB};
}

float Fraction(float t) { return t - std::floor(t); }

Matrix4 PoseMatrix(const PartPose& p, Vector3 pivot) {
  Matrix4 m = glm::translate(Matrix4(1.0f), p.offset + pivot);
  m *= glm::mat4_cast(engine::Euler(p.euler));
  return glm::translate(m, -pivot);
}
}  // namespace

bool SoldierMotion::IsLimb(const std::string& n) const {
  return n == s_.legL || n == s_.legR || n == s_.armL || n == s_.armR;
}

PartPose SoldierMotion::StatePose(const std::string& state, float normalizedTime, const std::string& n) const {
  const bool root = n.empty();
  const float t = Fraction(normalizedTime), once = engine::Mathf::Clamp01(normalizedTime);
  const float wave = std::sin(kTwoPi * t);
  PartPose p;
  if (state == "run") {
    if (root) p.offset.y = s_.runBob * std::abs(wave);
    else if (n == s_.legL) p.euler.x = s_.runLegSwing * wave;
    else if (n == s_.legR) p.euler.x = -s_.runLegSwing * wave;
    else if (n == s_.armL) p.euler.x = -s_.runArmSwing * wave;
    else if (n == s_.armR) p.euler.x = s_.runArmSwing * wave;
  } else if (state == "attack") {
    // The shot lands mid-clip; the kick decays quickly after it.
    float kick = t >= 0.5f ? std::exp(-(t - 0.5f) * 14.0f) : 0.0f;
    if (root) p.euler.x = -s_.attackKick * kick;
    else if (n == s_.armL || n == s_.armR) p.euler.x = -80.0f + 10.0f * kick;
    else if (n == s_.gun) p.offset.z = -s_.attackRecoil * kick;
  } else if (state == "drop") {
    if (root) p.offset.y = -s_.dropCrouch * once;
    else if (n == s_.legL || n == s_.legR) p.euler.x = -45.0f * once;
    else if (n == s_.body) p.euler.x = 20.0f * once;
  } else if (state == "climb") {
    float reach = 0.5f + 0.5f * std::sin(kTwoPi * 2.0f * t);
    if (root) p.offset.y = 0.2f * once;
    else if (n == s_.armL) p.euler.x = -s_.climbArmRaise * reach;
    else if (n == s_.armR) p.euler.x = -s_.climbArmRaise * (1.0f - reach);
    else if (n == s_.legL || n == s_.legR) p.euler.x = -30.0f * reach;
  } else if (state == "stun") {
    if (root) p.euler.z = s_.stunSway * std::sin(kTwoPi * 2.0f * t);
    else if (n == s_.head) p.euler.x = 25.0f;
    else if (n == s_.armL || n == s_.armR) p.euler.z = (n == s_.armL ? -1.0f : 1.0f) * 20.0f;
  } else if (state == "win") {
    float hop = std::abs(std::sin(kTwoPi * t));
    if (root) p.offset.y = s_.winJump * hop;
    else if (n == s_.armL) p.euler.x = -165.0f + 15.0f * wave;
    else if (n == s_.armR) p.euler.x = -165.0f - 15.0f * wave;
  } else if (state == "dead") {
    if (root) p.euler.x = -s_.deadTilt * engine::Mathf::Clamp01(normalizedTime * 3.0f);
  } else {  // idle and anything unknown: breathing
    if (n == s_.body || n == s_.head) p.offset.y = s_.idleBreath * wave;
  }
  return p;
}

PartPose SoldierMotion::RootPose(const engine::Animator& a) const { return PartPoseOf(a, std::string()); }

PartPose SoldierMotion::PartPoseOf(const engine::Animator& a, const std::string& partName) const {
  if (!a.controller()) return {};
  PartPose now = StatePose(a.currentStateName(), a.normalizedTime(), partName);
  if (!a.isInTransition()) return now;
  PartPose before = StatePose(a.previousStateName(), a.previousNormalizedTime(), partName);
  return Blend(before, now, a.blendWeight());
}

bool SoldierMotion::IsRagdollPart(const engine::GameObject& part) {
  const auto* body = part.GetComponentInParent<engine::Rigidbody>();
  return body && !body->isKinematic();
}

Matrix4 SoldierMotion::PosedWorldMatrix(const engine::Animator& a, const engine::GameObject& part) const {
  const engine::Transform& t = part.transform();
  if (IsRagdollPart(part)) return t.localToWorldMatrix();
  Matrix4 parent = t.parent() ? t.parent()->localToWorldMatrix() : Matrix4(1.0f);
  Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
  const std::string& name = part.name();
  if (&part != &a.gameObject()) {
    Vector3 pivot = IsLimb(name) ? Vector3(0.0f, 0.5f * t.localScale().y, 0.0f) : Vector3(0.0f);
    local *= PoseMatrix(PartPoseOf(a, name), pivot);
  }
  Matrix4 world = parent * glm::scale(local, t.localScale());
  Matrix4 animWorld = a.transform().localToWorldMatrix();
  return animWorld * PoseMatrix(RootPose(a), Vector3(0.0f)) * glm::inverse(animWorld) * world;
}

}  // namespace platform
