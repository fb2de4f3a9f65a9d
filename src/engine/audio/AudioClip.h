#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A bad sound file; the message names the file and what is wrong with it.
class AudioClipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sound data: interleaved 16-bit samples at a sample rate, shared by the sources that
// play it. Loaded from 16-bit PCM WAV files or made from samples.
class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

  // The clip is named after the file's stem. Throws AudioClipError.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
  // `source` names the data in error messages.
  static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name,
                                            const std::string& source);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // sample frames per second
  int samples() const { return frames_; }       // sample frames (one sample per channel each)
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }

  const std::vector<int16_t>& data() const { return data_; }  // interleaved
  // Interleaved samples in [-1, 1].
  std::vector<float> GetFloatData() const;

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<int16_t> data_;
};

}  // namespace engine
