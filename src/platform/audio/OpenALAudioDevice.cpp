/*
 * Plays the game's voices through OpenAL, to a sound card or into memory. StartVoice finds or
 * fills the clip's buffer, takes a free source or creates one, applies the settings and returns an
 * id; later calls look the id up in voices_ and ignore one they do not know. A voice that has
 * played out keeps its entry and source until StopVoice hands the source back. AL calls act on the
 * current context, so BufferFor and Apply rely on their callers having called MakeCurrent.
 */
#include "platform/audio/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace platform {

namespace {

// The game's space is left-handed, OpenAL's right-handed: mirror z on the way in.
void ToAl(engine::Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

std::string AlcError(ALCdevice* device, const char* what) {
  // Reading the error also clears it, so it is fetched once, and before the device is closed.
  const ALCenum code = alcGetError(device);
  const ALCchar* text = code != ALC_NO_ERROR ? alcGetString(device, code) : nullptr;
  return text ? std::string(what) + " (" + text + ")" : std::string(what);
}

}  // namespace

OpenALAudioDevice::OpenALAudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, int frequency)
    : device_(device), context_(context), loopback_(loopback), frequency_(frequency) {
  MakeCurrent();
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(const std::string& deviceName, std::string* error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    if (error)
      *error = deviceName.empty() ? "no sound device could be opened"
                                  : "the sound device \"" + deviceName + "\" could not be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    if (error) *error = AlcError(device, "the sound device refused a context");
    alcCloseDevice(device);
    return nullptr;
  }
  // No rate was requested, so the device is asked which one it runs at.
  ALCint frequency = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
  return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context, false, frequency));
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int frequency, std::string* error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "OpenAL has no loopback rendering (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!openLoopback || !supported) {
    if (error) *error = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    if (error) *error = AlcError(nullptr, "the loopback device could not be opened");
    return nullptr;
  }
  // Asked before the context is made, so an unsupported rate gets a message of its own.
  if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    if (error) *error = "the loopback device cannot render 16-bit stereo at " + std::to_string(frequency) + " Hz";
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY,            frequency,       0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    if (error) *error = AlcError(device, "the loopback device refused a context");
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context, true, frequency));
}

OpenALAudioDevice::~OpenALAudioDevice() {
  // The order matters: OpenAL will not delete a buffer that a source still uses, so the sources go
  // first, both those of voices and the free ones. The context is released before it is destroyed,
  // and the device is closed last.
  MakeCurrent();
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALAudioDevice::MakeCurrent() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

unsigned OpenALAudioDevice::BufferFor(const std::shared_ptr<const engine::AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // The key is an address, which a new clip can take over once the old one is freed. The weak
    // reference has then expired, the comparison fails, and the buffer is made anew.
    if (it->second.clip.lock() == clip) return it->second.buffer;
    alDeleteBuffers(1, &it->second.buffer);  // the old clip is gone; no voice holds it
    buffers_.erase(it);
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto& data = clip->data();
  // OpenAL copies the samples and wants the size in bytes: a second of stereo at 44100 Hz is 88200
  // samples, 176400 bytes.
  alBufferData(buffer, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // Only a weak reference is stored, so the cache does not keep the clip in memory.
  buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

void OpenALAudioDevice::Apply(unsigned source, const engine::VoiceSettings& s) const {
  // Every setting here is written each time, because a source from the free list still carries its
  // last voice's values.
  alSourcef(source, AL_GAIN, std::max(0.0f, s.gain));
  // OpenAL takes pitches above 0 only; a stopped-still source is nearly silent anyway.
  alSourcef(source, AL_PITCH, std::max(s.pitch, 1e-3f));
  alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  ALfloat position[3] = {0.0f, 0.0f, 0.0f};
  // There is no mixing of the two: a blend of 0.4 plays flat at the listener, 0.5 plays fully at
  // its position.
  const bool positioned = s.spatialBlend >= 0.5f;
  if (positioned) ToAl(s.position, position);
  alSourcei(source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
  alSourcefv(source, AL_POSITION, position);
}

engine::AudioDevice::Voice OpenALAudioDevice::StartVoice(std::shared_ptr<const engine::AudioClip> clip,
                                                         const engine::VoiceSettings& settings) {
  // Checked first because BufferFor treats anything but two channels as mono.
  if (!clip || clip->samples() == 0 || (clip->channels() != 1 && clip->channels() != 2)) return kNoVoice;
  MakeCurrent();
  const ALuint buffer = BufferFor(clip);
  if (!buffer) return kNoVoice;
  ALuint source = 0;
  if (!freeSources_.empty()) {
    source = freeSources_.back();
    freeSources_.pop_back();
  } else {
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return kNoVoice;  // out of sources: this one stays silent
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(source, settings);
  // Capped at the clip's length, which is read before the clip is moved into voices_ below.
  if (settings.offset > 0.0f) alSourcef(source, AL_SEC_OFFSET, std::min(settings.offset, clip->length()));
  alSourcePlay(source);
  // When the counter wraps around, the value that means no voice is skipped.
  if (++last_ == kNoVoice) ++last_;
  voices_[last_] = {source, std::move(clip)};
  return last_;
}

void OpenALAudioDevice::UpdateVoice(Voice voice, const engine::VoiceSettings& settings) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  MakeCurrent();
  Apply(it->second.source, settings);
}

void OpenALAudioDevice::PauseVoice(Voice voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  // The state is checked because alSourcePlay restarts a source that is already playing and
  // replays one that has ended.
  if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
  if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenALAudioDevice::StopVoice(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  MakeCurrent();
  alSourceStop(it->second.source);
  // Detached so that BufferFor can delete the buffer once the clip is gone; an idle source would
  // otherwise keep it in use.
  alSourcei(it->second.source, AL_BUFFER, 0);
  freeSources_.push_back(it->second.source);
  voices_.erase(it);
}

void OpenALAudioDevice::SetListener(engine::Vector3 position, engine::Quaternion rotation) {
  MakeCurrent();
  ALfloat p[3];
  ToAl(position, p);
  alListenerfv(AL_POSITION, p);
  ALfloat at[3], up[3];
  // Forward is +z in the game. Without rotation, at becomes (0, 0, -1) and up (0, 1, 0), the way
  // OpenAL's listener faces by default.
  ToAl(rotation * engine::Vector3(0.0f, 0.0f, 1.0f), at);
  ToAl(rotation * engine::Vector3(0.0f, 1.0f, 0.0f), up);
  const ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
  alListenerfv(AL_ORIENTATION, orientation);
}

OpenALAudioDevice::VoiceState OpenALAudioDevice::State(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return VoiceState::Stopped;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

std::vector<int16_t> OpenALAudioDevice::Render(int frames) {
  // Two values a frame, zeroed first, so a device that is not loopback returns silence: 735 frames
  // give 1470 values. A negative count gives an empty vector.
  std::vector<int16_t> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0);
  if (!loopback_ || frames <= 0) return out;
  static const auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (render) render(device_, out.data(), frames);
  return out;
}

}  // namespace platform
