#include "platform/audio/AudioOutput.h"

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "platform/audio/OpenALAudioDevice.h"

namespace platform {

AudioOutput::AudioOutput(const std::string& deviceName) {
  // OpenAL Soft reports a missing card in several lines of its own; ours is the one to read.
  // A player who wants its log sets ALSOFT_LOGLEVEL themselves.
  ::setenv("ALSOFT_LOGLEVEL", "0", 0);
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
