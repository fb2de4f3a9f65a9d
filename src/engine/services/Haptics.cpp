/*
 * Forwards feedback requests to the chosen backend while the global switch is on.
 */
#include "engine/services/Haptics.h"

#include "engine/services/RecordingHaptics.h"

namespace engine {

namespace {
HapticsBackend* g_backend = nullptr;
bool g_active = true;

// Created on first use and kept from then on, so its counts survive a switch to another backend
// and back.
HapticsBackend& BuiltIn() {
  static RecordingHaptics recording;
  return recording;
}
}  // namespace

void Haptics::Play(HapticType type) {
  if (g_active) Backend().Play(type);
}

void Haptics::SetHapticsActive(bool on) { g_active = on; }
bool Haptics::HapticsActive() { return g_active; }

void Haptics::SetBackend(HapticsBackend* backend) { g_backend = backend; }
HapticsBackend& Haptics::Backend() { return g_backend ? *g_backend : BuiltIn(); }

}  // namespace engine
