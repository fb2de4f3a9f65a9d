/*
 * Holds the one program-wide choice of sound device, with a silent fallback, and counts each
 * change so that voices from an earlier device can be recognised.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SilentAudioDevice.h"

namespace engine {

namespace {
SilentAudioDevice& Silent() {
  static SilentAudioDevice device;
  return device;
}
AudioDevice* g_installed = nullptr;
uint32_t g_generation = 1;
}  // namespace

AudioDevice& AudioDevice::Get() { return g_installed ? *g_installed : Silent(); }

void AudioDevice::Set(AudioDevice* device) {
  g_installed = device;
  ++g_generation;
}

uint32_t AudioDevice::generation() { return g_generation; }

}  // namespace engine
