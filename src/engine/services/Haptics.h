#pragma once
#include "engine/services/HapticsBackend.h"

namespace engine {

// Feedback by name, behind one global on/off switch (the player's vibration setting).
// While the switch is off nothing reaches the backend.
class Haptics {
 public:
  static void Play(HapticType type);
  static void Selection() { Play(HapticType::Selection); }
  static void SoftImpact() { Play(HapticType::SoftImpact); }

  static void SetHapticsActive(bool on);
  static bool HapticsActive();

  // The caller keeps ownership; null goes back to the built-in recording backend.
  static void SetBackend(HapticsBackend* backend);
  static HapticsBackend& Backend();
};

}  // namespace engine
