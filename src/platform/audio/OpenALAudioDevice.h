#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (shared by every
// voice that plays it). Voices that play flat are listener-relative at the origin; positioned
// ones sit at their world position.
class OpenALAudioDevice : public engine::AudioDevice {
 public:
  enum class VoiceState { Stopped, Playing, Paused };

  // The named output device, or the system's default one when the name is empty.
  // Null when it cannot be opened (`error` says why).
  static std::unique_ptr<OpenALAudioDevice> Open(const std::string& deviceName, std::string* error);
  // A device that plays into memory on demand (ALC_SOFT_loopback): needs no sound card and
  // renders the same samples on every run. 16-bit stereo at `frequency`.
  static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int frequency, std::string* error);

  OpenALAudioDevice(const OpenALAudioDevice&) = delete;
  OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;
  ~OpenALAudioDevice() override;

  Voice StartVoice(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& settings) override;
  void UpdateVoice(Voice voice, const engine::VoiceSettings& settings) override;
  void PauseVoice(Voice voice, bool paused) override;
  void StopVoice(Voice voice) override;
  void SetListener(engine::Vector3 position, engine::Quaternion rotation) override;

  // What the device is doing with a voice; Stopped for unknown voices.
  VoiceState State(Voice voice) const;
  size_t activeVoices() const { return voices_.size(); }
  bool isLoopback() const { return loopback_; }
  int frequency() const { return frequency_; }

  // Loopback devices only: the next `frames` frames of interleaved stereo samples.
  std::vector<int16_t> Render(int frames);

 private:
  struct ClipBuffer {
    std::weak_ptr<const engine::AudioClip> clip;  // a new clip at a reused address gets a new buffer
    unsigned buffer = 0;
  };
  struct VoiceRec {
    unsigned source = 0;
    std::shared_ptr<const engine::AudioClip> clip;  // kept alive while its buffer plays
  };

  OpenALAudioDevice(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int frequency);
  void MakeCurrent() const;
  unsigned BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
  void Apply(unsigned source, const engine::VoiceSettings& settings) const;

  ALCdevice_struct* device_;
  ALCcontext_struct* context_;
  bool loopback_;
  int frequency_;
  std::map<const engine::AudioClip*, ClipBuffer> buffers_;  // looked up only, never walked for play
  std::map<Voice, VoiceRec> voices_;
  std::vector<unsigned> freeSources_;
  Voice last_ = kNoVoice;
};

}  // namespace platform
