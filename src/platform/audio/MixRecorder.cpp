/*
 * Turns elapsed game time into sample frames and appends them to a WAV file. Open acquires the
 * loopback device and the file, and the constructor installs the device. Each Advance then renders
 * what has come due, and the destructor completes the header and uninstalls the device. The first
 * failed write sets error_, after which Advance does nothing.
 */
#include "platform/audio/MixRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "platform/audio/OpenALAudioDevice.h"

namespace platform {

namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;

void PutU32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

std::unique_ptr<MixRecorder> MixRecorder::Open(const std::string& path, std::string* error) {
  ::setenv("ALSOFT_LOGLEVEL", "0", 0);
  std::string why;
  std::unique_ptr<OpenALAudioDevice> device = OpenALAudioDevice::OpenLoopback(kFrequency, &why);
  if (!device) {
    if (error) *error = "cannot render sound: " + why;
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = "cannot write the sound file '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<MixRecorder> recorder(new MixRecorder(std::move(device), file, path));
  recorder->WriteHeader();
  if (!recorder->ok()) {
    if (error) *error = recorder->error();
    // Dropping the recorder here runs its destructor, which closes the file and uninstalls the
    // device.
    return nullptr;
  }
  return recorder;
}

MixRecorder::MixRecorder(std::unique_ptr<OpenALAudioDevice> device, std::FILE* file, std::string path)
    : device_(std::move(device)), file_(file), path_(std::move(path)) {
  engine::AudioDevice::Set(device_.get());
}

MixRecorder::~MixRecorder() {
  WriteHeader();
  std::fclose(file_);
  // Runs while device_ is still alive, and leaves alone a device that was installed later.
  if (&engine::AudioDevice::Get() == device_.get()) engine::AudioDevice::Set(nullptr);
}

void MixRecorder::Advance(double seconds) {
  if (seconds <= 0.0 || !ok()) return;
  seconds_ += seconds;
  // Rounding the running total keeps errors from adding up: at 1/64 s a call is due 689.0625
  // frames, and sixteen calls write 11025 where rounding each would give 11024.
  const int64_t due = std::llround(seconds_ * kFrequency) - written_;
  if (due <= 0) return;
  const std::vector<int16_t> samples = device_->Render(static_cast<int>(due));
  // WAV data is little-endian, as the machines this runs on are.
  if (std::fwrite(samples.data(), sizeof(int16_t), samples.size(), file_) != samples.size()) {
    error_ = "cannot write the sound file '" + path_ + "': " + std::strerror(errno);
    return;
  }
  written_ += due;
  if (written_ - headerAt_ >= kFrequency) WriteHeader();
}

void MixRecorder::WriteHeader() {
  const uint32_t dataBytes = static_cast<uint32_t>(written_ * kBytesPerFrame);
  unsigned char h[44];
  std::memcpy(h, "RIFF", 4);
  // Counts what follows the first 8 bytes: one second of sound has 176400 data bytes, so 176436.
  PutU32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 1);  // PCM
  PutU16(h + 22, kChannels);
  PutU32(h + 24, kFrequency);
  PutU32(h + 28, kFrequency * kBytesPerFrame);
  PutU16(h + 32, kBytesPerFrame);
  PutU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, dataBytes);
  // Samples are appended, so the position is put back afterwards. On the first call end is 0 and
  // the position stays just past the header, where the samples start.
  const long end = std::ftell(file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h ||
      (end > 0 && std::fseek(file_, end, SEEK_SET) != 0) || std::fflush(file_) != 0) {
    if (ok()) error_ = "cannot write the sound file '" + path_ + "': " + std::strerror(errno);
    return;
  }
  headerAt_ = written_;
}

}  // namespace platform
