#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays a clip at the object's position. It keeps its own playing state from the
// engine's unscaled clock, so it behaves the same with a sound device or without one:
// a non-looping clip stops "playing" after its length divided by the pitch, just as
// a device would finish it. Sound is not slowed by Time::timeScale.
//
// Disabling the source (or deactivating its object) stops it; enabling it plays again
// when playOnAwake is set.
class AudioSource : public Component {
 public:
  bool playOnAwake = true;
  float spatialBlend = 0.0f;  // 0 flat, 1 positioned at the object

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A new clip stops the old one.
  void setClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void setPitch(float p);  // 0 or more; a pitch change keeps the current clip position
  bool loop() const { return loop_; }
  void setLoop(bool on);

  // From the start of the clip. Nothing plays without a clip or on a disabled source.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip over whatever this source plays, once, without changing its clip.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Position in the clip in seconds (wrapping when looping); 0 when stopped.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct Voice {
    AudioDevice::Voice id = AudioDevice::kNoVoice;
    uint32_t generation = 0;
  };
  struct OneShot {
    Voice voice;
    double end;
    float volumeScale;
  };

  // Seconds of the clip played since Play, without wrapping.
  double RawPosition() const;
  bool Finished() const;
  void Reanchor();
  VoiceSettings Settings(float offset, float volumeScale = 1.0f) const;
  static void Release(Voice& voice);
  static AudioDevice* DeviceFor(const Voice& voice);
  void StopOneShots();
  // Sends volume, pitch, loop and position to the voices this source has on the device.
  void PushSettings();

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f, pitch_ = 1.0f;
  bool loop_ = false;
  State state_ = State::Stopped;
  double anchorTime_ = 0.0;      // unscaled time of the last start, resume or pitch change
  double anchorPosition_ = 0.0;  // raw position at that moment
  Voice voice_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
