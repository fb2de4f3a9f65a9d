#pragma once
#include <map>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing but keeps track of its voices, so tests can see what sources asked for.
class SilentAudioDevice : public AudioDevice {
 public:
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    bool paused = false;
  };

  Voice StartVoice(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void UpdateVoice(Voice voice, const VoiceSettings& settings) override;
  void PauseVoice(Voice voice, bool paused) override;
  void StopVoice(Voice voice) override;

  size_t activeVoices() const { return voices_.size(); }
  const VoiceState* voice(Voice v) const;
  int startCount() const { return starts_; }

 private:
  std::map<Voice, VoiceState> voices_;
  Voice last_ = kNoVoice;
  int starts_ = 0;
};

}  // namespace engine
