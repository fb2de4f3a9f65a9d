#pragma once
#include "engine/services/HapticsBackend.h"
#include "engine/services/RecordingHaptics.h"

struct _SDL_GameController;

namespace platform {

// Haptic feedback as gamepad rumble. Without a game controller (or without SDL's
// controller support) every request goes to a recording no-op instead, so the game
// never fails for lack of one. A controller plugged in later is picked up on the
// next request.
class SdlRumbleHaptics : public engine::HapticsBackend {
 public:
  SdlRumbleHaptics();
  ~SdlRumbleHaptics() override;
  SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
  SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

  void Play(engine::HapticType type) override;
  bool HasController();
  // What was asked for while no controller could rumble.
  const engine::RecordingHaptics& unplayed() const { return unplayed_; }

 private:
  bool subsystem_ = false;
  _SDL_GameController* controller_ = nullptr;
  engine::RecordingHaptics unplayed_;
};

}  // namespace platform
