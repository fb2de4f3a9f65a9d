#include "platform/haptics/SdlRumbleHaptics.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace platform {

namespace {
struct Rumble {
  Uint16 low;
  Uint16 high;
  Uint32 ms;
};

// A selection is a short light tick; a soft impact a little longer and deeper.
Rumble RumbleFor(engine::HapticType type) {
  switch (type) {
    case engine::HapticType::Selection:
      return {0x1800, 0x3000, 25};
    case engine::HapticType::SoftImpact:
      return {0x5000, 0x2000, 60};
  }
  return {0, 0, 0};
}
}  // namespace

SdlRumbleHaptics::SdlRumbleHaptics() {
  // SDL would turn Ctrl-C and kill requests into quit events that only a window polls; the
  // store commits every write, so the default (end the process) loses nothing.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystem_) engine::Log::Info(fmt::format("no gamepad rumble: {}", SDL_GetError()));
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumbleHaptics::HasController() {
  if (!subsystem_) return false;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  return controller_ != nullptr;
}

void SdlRumbleHaptics::Play(engine::HapticType type) {
  Rumble r = RumbleFor(type);
  if (HasController() && SDL_GameControllerRumble(controller_, r.low, r.high, r.ms) == 0) return;
  unplayed_.Play(type);
}

}  // namespace platform
