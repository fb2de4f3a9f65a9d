#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class AudioClip;

// How a voice sounds; sources send it when they start a voice and whenever it changes.
struct VoiceSettings {
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  Vector3 position{0.0f};
  float spatialBlend = 0.0f;  // 0 plays flat, 1 fully positioned in the world
  float offset = 0.0f;        // seconds into the clip where StartVoice begins; UpdateVoice ignores it
};

// What plays sound: a real device in the window build, a silent one otherwise.
// Sources keep their own playing state, so nothing here decides what the game sees.
class AudioDevice {
 public:
  using Voice = uint32_t;
  static constexpr Voice kNoVoice = 0;

  virtual ~AudioDevice() = default;
  virtual Voice StartVoice(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  virtual void UpdateVoice(Voice voice, const VoiceSettings& settings) = 0;
  virtual void PauseVoice(Voice voice, bool paused) = 0;
  virtual void StopVoice(Voice voice) = 0;
  virtual void SetListener(Vector3 position, Quaternion rotation) {}
  // Once a frame, for devices that need to service their voices.
  virtual void Update() {}

  // The installed device; the silent one when none is.
  static AudioDevice& Get();
  // Installs a device (not owned; it must outlive its use). Null puts back the silent one.
  static void Set(AudioDevice* device);
  // Changes on every Set, so a source never sends a voice to a device that did not start it.
  static uint32_t generation();
};

}  // namespace engine
