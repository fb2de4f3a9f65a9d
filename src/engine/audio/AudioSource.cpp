/*
 * Tracks playback on the unscaled clock and mirrors it to the audio device, so the playing state
 * never depends on the device's answers. The position is an anchor plus the time since then
 * multiplied by the pitch, and operations that change this rate first move the anchor to the
 * present. Each voice carries the device generation it was started under, and calls go through
 * DeviceFor so that a replaced device is not sent old ids. One-shots run beside the main clip with
 * their own end times; Update releases whatever has ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Frame times add up in doubles: a clip that ends on a frame boundary ends on that frame.
constexpr double kEndSlack = 1e-6;
double Now() { return Time::unscaledTime(); }
}  // namespace

AudioDevice* AudioSource::DeviceFor(const Voice& voice) {
  if (voice.id == AudioDevice::kNoVoice || voice.generation != AudioDevice::generation()) return nullptr;
  return &AudioDevice::Get();
}

// Clearing the voice makes a second release harmless, so Stop can be called in any state.
void AudioSource::Release(Voice& voice) {
  if (AudioDevice* d = DeviceFor(voice)) d->StopVoice(voice.id);
  voice = {};
}

VoiceSettings AudioSource::Settings(float offset, float volumeScale) const {
  return {volume_ * volumeScale, pitch_, loop_, transform().position(), spatialBlend, offset};
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float v) {
  // NaN is handled apart because clamp's comparisons are all false for it and it would pass
  // through.
  volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  PushSettings();
}

void AudioSource::setPitch(float p) {
  // Must come before the new pitch is stored, or the time already played would be rescaled. After
  // 2 s at pitch 1, switching to 2 gives 2 + 1 * 2 = 4 one second later, not 3 * 2 = 6.
  Reanchor();
  pitch_ = std::isnan(p) ? 1.0f : std::max(0.0f, p);
  PushSettings();
}

void AudioSource::setLoop(bool on) {
  if (on == loop_) return;
  // Carry on from where the clip is now, not from the sum of all its loops.
  double position = time();
  // Sets the anchor time to now, while the position it stores is replaced by the wrapped one. For
  // a 2 s clip at raw position 5 that is 1; keeping 5 would make the clip count as finished once
  // looping is off.
  Reanchor();
  anchorPosition_ = position;
  loop_ = on;
  PushSettings();
}

void AudioSource::Reanchor() {
  if (state_ == State::Playing) {
    anchorPosition_ = RawPosition();
    anchorTime_ = Now();
  }
}

double AudioSource::RawPosition() const {
  if (state_ == State::Stopped) return 0.0;
  if (state_ == State::Paused) return anchorPosition_;
  return anchorPosition_ + (Now() - anchorTime_) * pitch_;
}

bool AudioSource::Finished() const {
  return state_ == State::Playing && !loop_ && clip_ && RawPosition() + kEndSlack >= clip_->length();
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  // Play restarts from the beginning even when already playing or paused, so the old voice has to
  // go first.
  Release(voice_);
  state_ = State::Playing;
  anchorTime_ = Now();
  anchorPosition_ = 0.0;
  voice_ = {AudioDevice::Get().StartVoice(clip_, Settings(0.0f)), AudioDevice::generation()};
}

void AudioSource::Stop() {
  Release(voice_);
  state_ = State::Stopped;
  anchorPosition_ = 0.0;
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  // The clip may have ended since the last Update; pausing it then would leave it paused past its
  // end.
  if (Finished()) {
    Stop();
    return;
  }
  // Read before the state changes, since RawPosition returns the old anchor once paused.
  anchorPosition_ = RawPosition();
  state_ = State::Paused;
  if (AudioDevice* d = DeviceFor(voice_)) d->PauseVoice(voice_.id, true);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Restarting the clock here keeps the paused time out of the position.
  anchorTime_ = Now();
  if (AudioDevice* d = DeviceFor(voice_)) d->PauseVoice(voice_.id, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  // At pitch 0 a one-shot would never end; it lasts its length as though at pitch 1.
  double duration = clip->length() / (pitch_ > 0.0f ? pitch_ : 1.0f);
  VoiceSettings s = Settings(0.0f, volumeScale);
  s.loop = false;
  Voice v{AudioDevice::Get().StartVoice(std::move(clip), s), AudioDevice::generation()};
  // The scale is stored so that later volume changes keep this sound's share of the source's
  // volume.
  oneShots_.push_back({v, Now() + duration, volumeScale});
}

bool AudioSource::isPlaying() const {
  if (state_ == State::Playing && !Finished()) return true;
  double now = Now();
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [now](const OneShot& o) { return o.end > now + kEndSlack; });
}

float AudioSource::time() const {
  if (!clip_ || state_ == State::Stopped) return 0.0f;
  double raw = RawPosition(), length = clip_->length();
  if (length <= 0.0) return 0.0f;
  // A looping clip's raw position keeps growing: 5 s into a 2 s clip reads as 1.
  if (loop_) return static_cast<float>(std::fmod(raw, length));
  return static_cast<float>(std::min(raw, length));
}

void AudioSource::StopOneShots() {
  for (OneShot& o : oneShots_) Release(o.voice);
  oneShots_.clear();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  StopOneShots();
}

void AudioSource::OnDestroy() {
  Stop();
  StopOneShots();
}

void AudioSource::Update() {
  if (Finished()) Stop();  // frees the device's voice; isPlaying already reads false
  double now = Now();
  // The predicate also releases the voice, since the entry holding its id is about to be removed.
  std::erase_if(oneShots_, [&](OneShot& o) {
    if (o.end > now + kEndSlack) return false;
    Release(o.voice);
    return true;
  });
  PushSettings();  // the object may have moved
}

void AudioSource::PushSettings() {
  if (AudioDevice* d = DeviceFor(voice_)) d->UpdateVoice(voice_.id, Settings(0.0f));
  for (OneShot& o : oneShots_) {
    if (AudioDevice* d = DeviceFor(o.voice)) {
      VoiceSettings s = Settings(0.0f, o.volumeScale);
      // Settings copies the source's own loop flag, which must not make a one-shot repeat.
      s.loop = false;
      d->UpdateVoice(o.voice.id, s);
    }
  }
}

}  // namespace engine
