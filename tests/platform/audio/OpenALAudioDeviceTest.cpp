/*
 * Measures what the OpenAL voice device really plays by opening it in loopback, where Render()
 * hands back the mixed samples and playback advances only by the frames asked for. Most checks
 * start a voice, render a stretch of time and compare its loudness or state. The first fixture
 * calls the device directly, the second installs it as the engine's global device and goes through
 * an AudioSource, and the last test covers an output that cannot be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/OpenALAudioDevice.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using platform::OpenALAudioDevice;
using State = OpenALAudioDevice::VoiceState;

// Clip and device share this rate, so at pitch 1 one clip sample lasts one rendered frame and
// Frames() can turn clip time into render time.
constexpr int kRate = 22050;

// Half a second of a 440 Hz tone at 22.05 kHz.
std::shared_ptr<engine::AudioClip> Tone(float seconds = 0.5f) {
  // One channel, so samples and frames are the same count: 0.5 s gives 11025.
  std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / kRate));
  return std::make_shared<engine::AudioClip>("tone", 1, kRate, std::move(s));
}

// Loudness as the root of the mean square. A sine with a peak of 12000 has 12000 / sqrt(2), about
// 8485, before mixing, so the tests' limit of 1000 tells sound from silence with room to spare.
// The sum is a double because squares of 16-bit samples would soon overflow an int, and an empty
// buffer counts as 0 instead of dividing by zero.
double Rms(const std::vector<int16_t>& samples) {
  double sum = 0.0;
  for (int16_t v : samples) sum += static_cast<double>(v) * v;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Rounds down: 0.05 s is 1102.5 frames and becomes 1102.
int Frames(double seconds) { return static_cast<int>(seconds * kRate); }

class OpenALAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device_ = OpenALAudioDevice::OpenLoopback(kRate, &error);
    ASSERT_NE(device_, nullptr) << error;
  }
  engine::VoiceSettings Settings(float gain = 1.0f, float pitch = 1.0f, bool loop = false) {
    engine::VoiceSettings s;
    s.gain = gain;
    s.pitch = pitch;
    s.loop = loop;
    return s;
  }
  std::unique_ptr<OpenALAudioDevice> device_;
};

TEST_F(OpenALAudioDeviceTest, AVoiceSoundsAtItsGainUntilItIsStopped) {
  const auto clip = Tone();
  // Looped because the test renders 0.1 s and then three times 0.15 s, 0.55 s in all, which is
  // more than the 0.5 s clip.
  auto full = device_->StartVoice(clip, Settings(1.0f, 1.0f, true));
  ASSERT_NE(full, engine::AudioDevice::kNoVoice);
  const double loud = Rms(device_->Render(Frames(0.1)));
  EXPECT_GT(loud, 1000.0);

  for (float gain : {0.5f, 0.25f, 0.0f}) {
    SCOPED_TRACE(gain);
    device_->UpdateVoice(full, Settings(gain, 1.0f, true));
    device_->Render(Frames(0.05));  // OpenAL ramps gain changes over a few milliseconds
    // Dividing by the level at full gain cancels the device's own mixing level. A gain of 0.25
    // must give a ratio between 0.22 and 0.28.
    EXPECT_NEAR(Rms(device_->Render(Frames(0.1))) / loud, gain, 0.03);
  }

  device_->StopVoice(full);
  EXPECT_EQ(device_->State(full), State::Stopped);
  EXPECT_EQ(device_->activeVoices(), 0u);
}

TEST_F(OpenALAudioDeviceTest, AClipEndsAfterItsLengthOverThePitchUnlessItLoops) {
  const auto clip = Tone(0.5f);
  struct Case {
    float pitch;
    bool loop;
    // Seconds since StartVoice, set on either side of the expected end: 0.5 s at pitch 2 lasts
    // 0.25 s, between 0.2 and 0.3. A negative stoppedBy means that no end is expected.
    double stillPlayingAt, stoppedBy;
  } cases[] = {{1.0f, false, 0.45, 0.55}, {2.0f, false, 0.2, 0.3}, {0.5f, false, 0.9, 1.1},
               {1.0f, true, 1.6, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
    auto v = device_->StartVoice(clip, Settings(1.0f, c.pitch, c.loop));
    device_->Render(Frames(c.stillPlayingAt));
    EXPECT_EQ(device_->State(v), State::Playing);
    if (c.stoppedBy > 0) {
      // Playback time adds up over Render() calls, so only the rest is rendered: 0.55 - 0.45 = 0.1
      // s in the first case.
      device_->Render(Frames(c.stoppedBy - c.stillPlayingAt));
      EXPECT_EQ(device_->State(v), State::Stopped);
    }
    device_->StopVoice(v);
  }
}

TEST_F(OpenALAudioDeviceTest, APausedVoiceIsSilentAndResumesWhereItWas) {
  auto v = device_->StartVoice(Tone(), Settings());
  device_->Render(Frames(0.1));
  device_->PauseVoice(v, true);
  EXPECT_EQ(device_->State(v), State::Paused);
  // This stretch is thrown away so that the fade into the pause does not count as sound. The
  // second rendered next is longer than the whole clip, so a voice that kept running while paused
  // would have nothing left to resume.
  device_->Render(Frames(0.02));
  EXPECT_LT(Rms(device_->Render(Frames(1.0))), 1.0);
  device_->PauseVoice(v, false);
  EXPECT_EQ(device_->State(v), State::Playing);
  EXPECT_GT(Rms(device_->Render(Frames(0.3))), 1000.0);
  device_->Render(Frames(0.15));
  EXPECT_EQ(device_->State(v), State::Stopped) << "0.1 s before the pause and 0.45 s after make the clip";
}

TEST_F(OpenALAudioDeviceTest, LoopbackRendersTheSameSamplesEveryTime) {
  std::string error;
  auto other = OpenALAudioDevice::OpenLoopback(kRate, &error);
  ASSERT_NE(other, nullptr) << error;
  const auto clip = Tone();
  device_->StartVoice(clip, Settings(0.7f, 1.3f));
  other->StartVoice(clip, Settings(0.7f, 1.3f));
  const auto a = device_->Render(Frames(0.3));
  const auto b = other->Render(Frames(0.3));
  // Two silent buffers would also be equal, so sound is checked first.
  EXPECT_GT(Rms(a), 1000.0);
  EXPECT_EQ(a, b);
}

// Audio sources in a scene, heard through the device.
class OpenALSourceTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string error;
    device_ = OpenALAudioDevice::OpenLoopback(kRate, &error);
    ASSERT_NE(device_, nullptr) << error;
    engine::AudioDevice::Set(device_.get());
  }
  void TearDown() override {
    // The base class tears down while the device is still installed, so whatever it stops can
    // still reach it. The global pointer is cleared afterwards, before device_ is destroyed along
    // with the fixture.
    EngineFixture::TearDown();
    engine::AudioDevice::Set(nullptr);
  }
  std::unique_ptr<OpenALAudioDevice> device_;
};

TEST_F(OpenALSourceTest, ASourcePlaysStopsAndChangesVolumeThroughTheDevice) {
  scene().BeginBuild();
  engine::AudioSource& s = scene().CreateGameObject("speaker").AddComponent<engine::AudioSource>();
  // Only the explicit Play() below may start a voice, or the count of one would prove nothing. The
  // 2 s clip outlasts the rendering, so Stop() and not the clip's end silences it.
  s.playOnAwake = false;
  s.setClip(Tone(2.0f));
  scene().EndBuild();

  s.Play();
  Step();
  ASSERT_EQ(device_->activeVoices(), 1u);
  const double loud = Rms(device_->Render(Frames(0.1)));
  EXPECT_GT(loud, 1000.0);
  s.setVolume(0.5f);
  device_->Render(Frames(0.05));
  EXPECT_NEAR(Rms(device_->Render(Frames(0.1))) / loud, 0.5, 0.03);
  s.Stop();
  EXPECT_EQ(device_->activeVoices(), 0u);
  device_->Render(Frames(0.02));  // a stop fades out over a few milliseconds
  EXPECT_LT(Rms(device_->Render(Frames(0.1))), 1.0);
}

TEST(AudioOutputTest, WithNoDeviceToOpenTheGamePlaysSilentlyAndSaysSoOnce) {
  testing_support::LogCapture log;
  {
    // The inner block destroys the output before the log is read, so a second message on shutdown
    // would fail the count too.
    platform::AudioOutput output("bulwark: no such device");
    EXPECT_TRUE(output.silent());
    EXPECT_EQ(dynamic_cast<OpenALAudioDevice*>(&engine::AudioDevice::Get()), nullptr);
  }
  ASSERT_EQ(log.Problems().size(), 1u);
  EXPECT_NE(log.Problems()[0].find("without sound"), std::string::npos) << log.Problems()[0];
}

}  // namespace
