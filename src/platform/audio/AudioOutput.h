#pragma once
#include <memory>
#include <string>

namespace platform {

class OpenALAudioDevice;

// The game's sound output for as long as it lives: opens the sound device and installs it
// for every audio source. With no device to open the game plays on silently (sources keep
// their own state), and says so once.
class AudioOutput {
 public:
  // An empty name opens the system's default output.
  explicit AudioOutput(const std::string& deviceName = {});
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool silent() const { return device_ == nullptr; }
  OpenALAudioDevice* device() const { return device_.get(); }

 private:
  std::unique_ptr<OpenALAudioDevice> device_;
};

}  // namespace platform
