#include "platform/audio/AudioOutput.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "platform/audio/OpenALAudioDevice.h"

namespace platform {

AudioOutput::AudioOutput(const std::string& deviceName) {
  std::string error;
  device_ = OpenALAudioDevice::Open(deviceName, &error);
  if (!device_) {
    engine::Log::Warning("sound: " + error + "; the game plays on without sound");
    return;
  }
  engine::AudioDevice::Set(device_.get());
}

AudioOutput::~AudioOutput() {
  if (device_ && &engine::AudioDevice::Get() == device_.get()) engine::AudioDevice::Set(nullptr);
}

}  // namespace platform
