/*
 * Checks AudioClip::LoadWav against WAV files that are put together in memory and then written to
 * disk. MakeWav lays out the bytes with the Put helpers, WavFormat says what to bend, and the
 * fixture's Write stores the result and returns the path to load. One test follows a well-formed
 * stereo file through to its samples and float values; the other expects an error that names the
 * file and the complaint. SetUp makes a directory for the test and TearDown removes it, so a path
 * from Write is good only within that test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Lowest byte first, as RIFF stores its numbers: 22050 is 0x5622 and goes out as 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies four characters whatever the tag's length, so a tag must fill all four: "fmt " needs its
// trailing space.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct WavFormat {
  uint16_t format = 1;
  uint16_t channels = 2;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  // False leaves out the whole chunk, header and samples; the RIFF size stays right because it is
  // taken from the finished body.
  bool withData = true;
  int32_t dataSizeError = 0;  // added to the declared data size
};

// A WAV file written byte by byte, with an odd-sized chunk before the samples.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, const WavFormat& format = {}) {
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  PutTag(body, "fmt ");
  Put32(body, 16);
  Put16(body, format.format);
  Put16(body, format.channels);
  Put32(body, format.rate);
  // Bytes per second: 22050 * 2 * 16 / 8 = 88200 for the defaults. The next field is bytes per
  // frame, here 4.
  Put32(body, format.rate * format.channels * format.bits / 8);
  Put16(body, static_cast<uint16_t>(format.channels * format.bits / 8));
  Put16(body, format.bits);
  PutTag(body, "LIST");
  // The declared size leaves out the pad byte. A reader has to step over four bytes here, not
  // three, or it looks for the next tag one byte early.
  Put32(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
  if (format.withData) {
    PutTag(body, "data");
    // A negative error wraps in unsigned arithmetic and still comes out right: 100 samples with -2
    // declare 198 bytes, which is 49.5 stereo frames.
    Put32(body, static_cast<uint32_t>(samples.size() * 2 + format.dataSizeError));
    for (int16_t s : samples) Put16(body, static_cast<uint16_t>(s));
  }
  std::vector<uint8_t> file;
  PutTag(file, "RIFF");
  // Counts what follows this field, "WAVE" included, but not the eight bytes of the RIFF header
  // itself.
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests running side by side do not remove each
    // other's files.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("bulwark_audio_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p;
  }
  std::filesystem::path dir_;
};

TEST_F(AudioClipTest, LoadsASixteenBitStereoWavFile) {
  // 441 stereo frames of a 1 kHz tone at 22,050 Hz: 20 ms, left and right in opposite phase.
  std::vector<int16_t> samples;
  for (int i = 0; i < 441; ++i) {
    // The peak of 20000 keeps the negated right channel within 16 bits.
    auto s = static_cast<int16_t>(std::lround(20000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 22050.0)));
    samples.push_back(s);
    samples.push_back(static_cast<int16_t>(-s));
  }
  samples[1] = -32768;  // the extremes survive the trip
  samples[3] = 32767;
  std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(Write("gun_shot.wav", MakeWav(samples)));
  EXPECT_EQ(clip->name(), "gun_shot");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 441);
  EXPECT_NEAR(clip->length(), 0.02f, 1e-6f);
  EXPECT_EQ(clip->data(), samples);
  std::vector<float> f = clip->GetFloatData();
  ASSERT_EQ(f.size(), samples.size());
  // Scaling is by 32768, so the lowest sample gives exactly -1 while 32767 gives 0.99997; hence
  // the tolerance on the next line.
  EXPECT_FLOAT_EQ(f[1], -1.0f);
  EXPECT_NEAR(f[3], 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(f[10], samples[10] / 32768.0f);
}

TEST_F(AudioClipTest, BadFilesAreRejectedWithTheFileNamed) {
  std::vector<int16_t> samples(100, 7);
  std::vector<uint8_t> notWav = MakeWav(samples);
  notWav[8] = 'X';  // "WAVE" no more
  std::vector<uint8_t> truncated = MakeWav(samples);
  // The samples end the file, so 10 of the 200 bytes that the chunk still declares are gone.
  truncated.resize(truncated.size() - 10);
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    // Only a part of the message, so the wording around it may change.
    const char* complaint;
  } cases[] = {
      {"text.wav", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF WAVE file"},
      {"renamed.wav", notWav, "not a RIFF WAVE file"},
      {"eight_bit.wav", MakeWav(samples, {.channels = 1, .bits = 8}), "16-bit"},
      {"float.wav", MakeWav(samples, {.format = 3, .bits = 32}), "only PCM"},
      {"cut.wav", truncated, "'data' chunk is cut short"},
      {"odd.wav", MakeWav(samples, {.dataSizeError = -2}), "whole number"},
      {"silent.wav", MakeWav(samples, {.withData = false}), "no data chunk"},
  };
  for (const Case& c : cases) {
    std::filesystem::path p = Write(c.file, c.bytes);
    try {
      AudioClip::LoadWav(p);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const AudioClipError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(p.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.complaint), std::string::npos) << message;
    }
  }
  EXPECT_THROW(AudioClip::LoadWav(dir_ / "missing.wav"), AudioClipError);
}

}  // namespace
