#pragma once

namespace engine {

// The named feedback types the game plays.
enum class HapticType { Selection, SoftImpact };

// Something that can make the device (or a gamepad) buzz.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticType type) = 0;
};

}  // namespace engine
