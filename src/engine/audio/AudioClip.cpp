/*
 * Decodes 16-bit PCM WAV data into clips of interleaved samples. LoadWav reads a whole file into
 * memory and hands the bytes to FromWav, which walks the RIFF chunks, validates the format through
 * ReadFormat and copies the samples out. Input that fails a check throws AudioClipError before a
 * clip is made, so callers never get a partly filled one.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;

// WAV fields are little-endian; building them from bytes gives the same result on any host. Bytes
// 0x44 0xAC read as 0xAC44, or 44100. The caller must have checked that both bytes exist.
uint16_t U16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) {
  return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

struct Format {
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
};

Format ReadFormat(std::span<const uint8_t> chunk, const std::string& source) {
  if (chunk.size() < 16) throw AudioClipError(fmt::format("{}: the fmt chunk is too short", source));
  // The values follow the order of Format's members, not of the chunk, which is why the rate at
  // offset 4 comes last.
  Format f{U16(chunk, 0), U16(chunk, 2), U16(chunk, 12), U16(chunk, 14), U32(chunk, 4)};
  // The extensible form keeps the real format tag in the first two bytes of its sub-format, at
  // offset 24. If the chunk is too short to hold it, the tag stays as it was and the next check
  // refuses it.
  if (f.format == kFormatExtensible && chunk.size() >= 26) f.format = U16(chunk, 24);  // the sub-format
  if (f.format != kFormatPcm)
    throw AudioClipError(fmt::format("{}: only PCM sound is supported (format tag {})", source, f.format));
  if (f.bits != 16)
    throw AudioClipError(
        fmt::format("{}: only 16-bit samples are supported (this file has {}-bit)", source, f.bits));
  if (f.channels < 1 || f.channels > kMaxChannels)
    throw AudioClipError(fmt::format("{}: {} channels is not a usable channel count", source, f.channels));
  if (f.rate < 1000 || f.rate > 192000)
    throw AudioClipError(fmt::format("{}: a sample rate of {} Hz is outside 1000..192000", source, f.rate));
  // 16-bit stereo must give 2 * 2 = 4. This also guarantees a nonzero block size for the remainder
  // taken in FromWav.
  if (f.blockAlign != f.channels * 2)
    throw AudioClipError(fmt::format("{}: block size {} does not match {} channels of 16 bits", source,
                                     f.blockAlign, f.channels));
  return f;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  assert(channels_ > 0 && frequency_ > 0);
  // Set in the body because frames_ is declared before data_, so an initializer would run before
  // data_ was built. The division rounds down: 5 stereo samples count as 2 frames.
  frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AudioClipError(fmt::format("{}: cannot open the file", path.string()));
  // The longest piece of music is well under a megabyte; this keeps frame counts in int range.
  constexpr std::streamoff kMaxBytes = 64 << 20;
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure; the buffer size is clamped to 0 below, and FromWav then rejects the
  // empty data.
  const std::streamoff size = in.tellg();
  if (size > kMaxBytes)
    throw AudioClipError(fmt::format("{}: the file is {} bytes, larger than the 64 MiB a clip may be", path.string(), size));
  in.seekg(0, std::ios::beg);
  // One read of the known size: a battle scene loads every clip each time it is built.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps just the bytes that really arrived if the read came up short.
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) throw AudioClipError(fmt::format("{}: cannot read the file", path.string()));
  return FromWav(bytes, path.stem().string(), path.string());
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name,
                                              const std::string& source) {
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
    throw AudioClipError(fmt::format("{}: not a RIFF WAVE file", source));
  bool haveFormat = false;
  Format format;
  std::span<const uint8_t> samples;
  bool haveData = false;
  // The first chunk follows "RIFF", a size and "WAVE", four bytes each.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = U32(bytes, at + 4);
    size_t body = at + 8;
    // The loop condition ensures body is at most bytes.size(), so this subtraction cannot wrap,
    // whereas adding a huge declared size to body might.
    if (size > bytes.size() - body) {
      char id[5] = {static_cast<char>(bytes[at]), static_cast<char>(bytes[at + 1]),
                    static_cast<char>(bytes[at + 2]), static_cast<char>(bytes[at + 3]), 0};
      throw AudioClipError(fmt::format("{}: the '{}' chunk is cut short ({} bytes declared, {} present)",
                                       source, id, size, bytes.size() - body));
    }
    std::span<const uint8_t> chunk = bytes.subspan(body, size);
    // Chunks may come in either order and other kinds are skipped. If one of these two occurs
    // twice, the later one counts.
    if (Tag(bytes, at, "fmt ")) {
      format = ReadFormat(chunk, source);
      haveFormat = true;
    } else if (Tag(bytes, at, "data")) {
      samples = chunk;
      haveData = true;
    }
    // A chunk of 5 bytes is followed by one padding byte, so the next header is 6 bytes after
    // body.
    at = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  if (!haveFormat) throw AudioClipError(fmt::format("{}: no fmt chunk", source));
  if (!haveData) throw AudioClipError(fmt::format("{}: no data chunk", source));
  if (samples.empty()) throw AudioClipError(fmt::format("{}: the data chunk holds no samples", source));
  // Repeats LoadWav's limit because FromWav can also be called directly with bytes from elsewhere.
  if (samples.size() > (64u << 20)) throw AudioClipError(fmt::format("{}: more than 64 MiB of samples", source));
  if (samples.size() % format.blockAlign != 0)
    throw AudioClipError(fmt::format("{}: {} bytes of samples is not a whole number of {}-byte frames",
                                     source, samples.size(), format.blockAlign));
  std::vector<int16_t> data(samples.size() / 2);
  // The cast restores the sign: 0xFFFF becomes -1.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int16_t>(U16(samples, i * 2));
  return std::make_shared<AudioClip>(std::move(name), format.channels, static_cast<int>(format.rate),
                                     std::move(data));
}

std::vector<float> AudioClip::GetFloatData() const {
  std::vector<float> out(data_.size());
  // Dividing by 32768 maps -32768 to exactly -1, while the largest sample, 32767, comes out just
  // under 1.
  for (size_t i = 0; i < data_.size(); ++i) out[i] = static_cast<float>(data_[i]) / 32768.0f;
  return out;
}

}  // namespace engine
