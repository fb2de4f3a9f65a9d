#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

class OpenALAudioDevice;

// Renders the game's mix into a WAV file instead of a sound card: OpenAL Soft's loopback
// device is installed for every audio source, and each frame the loop says how long the
// frame lasted, so the file follows the game's clock rather than the wall clock.
// 16-bit stereo at 44.1 kHz. The header is brought up to date every second of sound, so a
// run that is killed still leaves a playable file.
class MixRecorder {
 public:
  static constexpr int kFrequency = 44100;

  // Null, with `error` saying why, when the file or the loopback device cannot be opened.
  static std::unique_ptr<MixRecorder> Open(const std::string& path, std::string* error);
  ~MixRecorder();  // finishes the file and puts the silent device back
  MixRecorder(const MixRecorder&) = delete;
  MixRecorder& operator=(const MixRecorder&) = delete;

  // Renders the next `seconds` of the mix.
  void Advance(double seconds);
  // False once a write failed (the disk filled up, say); `error` says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int64_t framesWritten() const { return written_; }

 private:
  MixRecorder(std::unique_ptr<OpenALAudioDevice> device, std::FILE* file, std::string path);
  void WriteHeader();

  std::unique_ptr<OpenALAudioDevice> device_;
  std::FILE* file_;
  std::string path_;
  std::string error_;
  double seconds_ = 0.0;
  int64_t written_ = 0;
  int64_t headerAt_ = 0;  // frames covered by the header last written
};

}  // namespace platform
