/*
 * Keeps a map from voice id to clip, settings and paused flag, and makes no sound. Updating,
 * pausing or stopping an id that is not in the map does nothing.
 */
#include "engine/audio/SilentAudioDevice.h"

namespace engine {

AudioDevice::Voice SilentAudioDevice::StartVoice(std::shared_ptr<const AudioClip> clip,
                                                 const VoiceSettings& settings) {
  ++starts_;
  // When the counter wraps round to kNoVoice it steps once more, so no started voice gets that id.
  if (++last_ == kNoVoice) ++last_;
  voices_[last_] = {std::move(clip), settings, false};
  return last_;
}

void SilentAudioDevice::UpdateVoice(Voice voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void SilentAudioDevice::PauseVoice(Voice voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioDevice::StopVoice(Voice voice) { voices_.erase(voice); }

const SilentAudioDevice::VoiceState* SilentAudioDevice::voice(Voice v) const {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
