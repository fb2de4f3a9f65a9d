#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

// A camera rig that places the main camera each LateUpdate: at the follow target plus
// an offset (or where the rig itself stands), turned toward the look-at target plus an
// offset (or as the rig is turned), then shaken by noise. The noise is a smooth function
// of its own clock and seed, so shaking never draws from the game's random sequence.
//
// With several rigs enabled, the one with the highest priority drives the camera
// (the first in hierarchy order among equals). Keep the rig on its own object, not on the
// camera's, or the shake would feed back into the rig's pose.
class VirtualCamera : public Component {
 public:
  Ref<GameObject> follow;
  Ref<GameObject> lookAt;
  Vector3 followOffset{0.0f};  // world space
  Vector3 lookAtOffset{0.0f};  // world space
  // Seconds for the position to close most of the gap to its goal; 0 follows rigidly.
  float followDamping = 0.0f;
  int priority = 10;

  float noisePositionAmplitude = 0.0f;  // world units
  float noiseRotationAmplitude = 0.0f;  // degrees
  float noiseFrequency = 1.0f;          // cycles per second
  // The game's shake control: 0 is still, 1 the full amplitude above.
  float noiseAmplitudeGain = 1.0f;
  float noiseFrequencyGain = 1.0f;
  uint32_t noiseSeed = 1;

  // Whether this rig is the one driving the main camera.
  bool IsLive() const;
  // The pose before noise, as computed on the last LateUpdate.
  Vector3 rigPosition() const { return rigPosition_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Vector3 NoiseOffset(double t, int channel) const;

  Vector3 rigPosition_{0.0f};
  bool placed_ = false;
  double noiseTime_ = 0.0;
};

}  // namespace engine
