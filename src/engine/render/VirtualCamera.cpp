/*
 * Moves each enabled rig toward its goal and lets one of them pose the main camera. LateUpdate
 * first settles the rig's own pose, then asks IsLive, which compares priorities over a list shared
 * by all scenes, and only the winner adds noise and writes to the camera. OnEnable and OnDisable
 * keep that list current.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

float Unit(uint32_t seed, uint32_t n) { return static_cast<float>(Mix(Mix(seed) ^ n) >> 8) * (1.0f / 16777216.0f); }

// Three sines at unrelated frequency ratios read as a smooth wander rather than a beat;
// the weights sum to 1 so the result stays within [-1, 1].
float Wander(uint32_t seed, int axis, double t) {
  constexpr float kRatios[3] = {1.0f, 2.17f, 3.73f};
  constexpr float kWeights[3] = {0.55f, 0.30f, 0.15f};
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Gives each sine of each axis its own hash input; the offset 101 below keeps the frequency
    // draws apart from the phase draws.
    uint32_t n = static_cast<uint32_t>(axis * 3 + i);
    float phase = 2.0f * Mathf::PI * Unit(seed, n);
    float ratio = kRatios[i] * (0.85f + 0.3f * Unit(seed, n + 101u));
    sum += kWeights[i] * std::sin(static_cast<float>(2.0 * Mathf::PI * ratio * t) + phase);
  }
  return sum;
}
}  // namespace

namespace {
// Enabled virtual cameras in the order they were enabled (asked every frame: no hierarchy walk).
std::vector<VirtualCamera*>& Enabled() {
  static std::vector<VirtualCamera*> cams;
  return cams;
}
}  // namespace

void VirtualCamera::OnEnable() {
  // Makes the next LateUpdate jump to the goal instead of gliding from an old position.
  placed_ = false;
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

bool VirtualCamera::IsLive() const {
  if (!isActiveAndEnabled()) return false;
  bool seenSelf = false;
  for (VirtualCamera* other : Enabled()) {
    if (&other->scene() != &scene() || !other->isActiveAndEnabled()) continue;
    if (other == this) {
      seenSelf = true;
    } else if (other->enabled() && (other->priority > priority || (other->priority == priority && !seenSelf))) {
      return false;
    }
  }
  return true;
}

Vector3 VirtualCamera::NoiseOffset(double t, int channel) const {
  return {Wander(noiseSeed, channel * 3 + 0, t), Wander(noiseSeed, channel * 3 + 1, t),
          Wander(noiseSeed, channel * 3 + 2, t)};
}

void VirtualCamera::LateUpdate() {
  const float dt = Time::deltaTime();
  // Accumulated rather than computed as time times frequency, so changing the gain bends the
  // wander without a jump.
  noiseTime_ += static_cast<double>(dt) * noiseFrequency * noiseFrequencyGain;

  Transform& rig = transform();
  Vector3 goal = follow ? follow->transform().position() + followOffset : rig.position();
  if (!placed_ || followDamping <= 0.0f || !follow) {
    rigPosition_ = goal;
  } else {
    // Frame-rate independent smoothing: the remaining gap shrinks by the same factor per second.
    float keep = std::exp(-dt * 4.6f / followDamping);  // ~1% left after followDamping seconds
    rigPosition_ = goal + (rigPosition_ - goal) * keep;
  }
  placed_ = true;
  Quaternion rotation = rig.rotation();
  if (lookAt) {
    Vector3 toTarget = lookAt->transform().position() + lookAtOffset - rigPosition_;
    // A target on top of the rig gives no direction, so the current rotation stays.
    if (glm::dot(toTarget, toTarget) > 1e-10f) rotation = LookRotation(toTarget, Vec3::up);
  }
  if (follow) rig.SetPositionAndRotation(rigPosition_, rotation);
  else if (lookAt) rig.setRotation(rotation);

  // Rigs that are not live have still updated their pose, so one that takes over is already in
  // place.
  if (!IsLive()) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Vector3 position = rigPosition_;
  float gain = noiseAmplitudeGain;
  if (gain != 0.0f && (noisePositionAmplitude != 0.0f || noiseRotationAmplitude != 0.0f)) {
    // Noise goes into local copies for the camera only; written to the rig, it would feed into the
    // next frame. Both offsets act along the view's own axes.
    position += rotation * (NoiseOffset(noiseTime_, 0) * (noisePositionAmplitude * gain));
    Vector3 shake = NoiseOffset(noiseTime_, 1) * (noiseRotationAmplitude * gain);
    rotation = rotation * Euler(shake);
  }
  cam->transform().SetPositionAndRotation(position, rotation);
}

}  // namespace engine
