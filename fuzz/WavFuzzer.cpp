// Any bytes as a sound clip: decoded and checked, or refused with AudioClipError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto clip = engine::AudioClip::FromWav(std::span<const uint8_t>(data, size), "fuzz", "fuzz.wav");
    if (clip->channels() < 1 || clip->frequency() <= 0 || clip->samples() < 1) std::abort();
    (void)clip->GetFloatData();
  } catch (const engine::AudioClipError&) {
  }
  return 0;
}
