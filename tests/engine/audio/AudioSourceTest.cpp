/*
 * Runs AudioSource against a SilentAudioDevice, whose voices, settings and start count can be read
 * back. The fixture installs the device before each test, MakeSource gives a source a one-second
 * clip, and Step moves the scene on in frames of 1/60 s, so the end of a sound is checked as a
 * frame count. The tests go from pitch, time scale, looping and pausing to what activation and
 * destruction do to a source's voices.
 */
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioSourceTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioDevice::Set(&device_);
  }
  void TearDown() override {
    EngineFixture::TearDown();  // the scene's sources release their voices first
    // The device is a member of the fixture and goes with it, so AudioDevice must not keep
    // pointing at it.
    AudioDevice::Set(nullptr);
  }
  // One second of silence at 8 kHz.
  static std::shared_ptr<AudioClip> Clip() {
    return std::make_shared<AudioClip>("march", 1, 8000, std::vector<int16_t>(8000, 0));
  }
  AudioSource& MakeSource(bool playOnAwake = false) {
    scene().BeginBuild();  // configured before its Awake, as content does
    AudioSource& s = scene().CreateGameObject("speaker").AddComponent<AudioSource>();
    s.setClip(Clip());
    s.playOnAwake = playOnAwake;
    // Awake comes here, with the clip and playOnAwake in place; set after Awake, playOnAwake would
    // come too late to start the sound.
    scene().EndBuild();
    return s;
  }

  SilentAudioDevice device_;
};

TEST_F(AudioSourceTest, NonLoopingSourceStopsPlayingAfterItsLengthOverItsPitch) {
  struct Case {
    float pitch;
    int frames;  // of 1/60 s: one second divided by the pitch
  } cases[] = {{1.0f, 60}, {2.0f, 30}, {0.5f, 120}, {1.5f, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
    AudioSource& s = MakeSource();
    s.setPitch(c.pitch);
    s.Play();
    EXPECT_EQ(device_.activeVoices(), 1u);
    // Stops one frame short of the end. At pitch 1.5 that is 39 frames, and the clip stands at 39
    // / 60 * 1.5 = 0.975 s.
    Step(c.frames - 1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), (c.frames - 1) / 60.0f * c.pitch, 1e-4f);
    Step();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device_.activeVoices(), 0u);  // the finished voice is handed back
    // Destruction takes effect in the next Step, so each case starts without the last one's
    // source.
    scene().Destroy(s.gameObject());
    Step();
  }
}

TEST_F(AudioSourceTest, SoundIsNotSlowedByTheGamesTimeScale) {
  AudioSource& s = MakeSource();
  Time::setTimeScale(0.25f);
  s.Play();
  // If the sound followed the time scale of 0.25 it would last 240 frames; it has to end on the
  // 60th.
  Step(59);
  EXPECT_TRUE(s.isPlaying());
  Step();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopingSourcePlaysOnAndWrapsUntilStopped) {
  AudioSource& s = MakeSource();
  s.setLoop(true);
  s.Play();
  Step(150);  // two and a half loops
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
  // Turned off mid-loop it finishes the loop it is in.
  s.setLoop(false);
  // The position was 0.5 s, so 30 frames are left of this loop.
  Step(29);
  EXPECT_TRUE(s.isPlaying());
  Step();
  EXPECT_FALSE(s.isPlaying());

  s.setLoop(true);
  s.Play();
  Step(10);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  // Stop rewinds and gives the voice back, where Pause keeps both the position and the voice.
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_EQ(device_.activeVoices(), 0u);
}

TEST_F(AudioSourceTest, PauseAndPitchChangesKeepTheClipPosition) {
  AudioSource& s = MakeSource();
  s.Play();
  Step(30);
  s.Pause();
  Step(60);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
  // The voice from the one Play call; it is still the same voice after the pitch change below.
  EXPECT_TRUE(device_.voice(1)->paused);
  s.UnPause();
  Step(6);
  s.setPitch(2.0f);  // 0.4 s of clip left, played in 0.2 s
  EXPECT_FLOAT_EQ(device_.voice(1)->settings.pitch, 2.0f);
  // At 0.6 s with pitch 2 the clip has 12 frames to go.
  Step(11);
  EXPECT_TRUE(s.isPlaying());
  Step();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndActivityDriveTheDevice) {
  AudioSource& s = MakeSource(true);
  EXPECT_TRUE(s.isPlaying());
  ASSERT_EQ(device_.activeVoices(), 1u);
  s.setVolume(0.4f);
  s.gameObject().transform().setPosition(Vector3(3, 0, 5));
  Step();
  const SilentAudioDevice::VoiceState* v = device_.voice(1);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->settings.gain, 0.4f);
  EXPECT_EQ(v->settings.position, Vector3(3, 0, 5));
  EXPECT_EQ(v->clip->name(), "march");

  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(device_.activeVoices(), 0u);
  s.Play();  // an inactive source stays silent
  EXPECT_FALSE(s.isPlaying());
  s.gameObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  // Two starts, from Awake and from the reactivation; Play on the inactive source added none.
  EXPECT_EQ(device_.startCount(), 2);

  // A one-shot plays over the clip and keeps the source "playing" until it ends.
  s.Stop();
  s.PlayOneShot(std::make_shared<AudioClip>("click", 1, 8000, std::vector<int16_t>(800, 0)));  // 0.1 s
  EXPECT_EQ(device_.activeVoices(), 1u);
  // The click's 0.1 s is 6 frames.
  Step(5);
  EXPECT_TRUE(s.isPlaying());
  Step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(device_.activeVoices(), 0u);

  s.Play();
  // Destroyed while playing: the voice must be handed back without a call to Stop.
  scene().Destroy(s.gameObject());
  Step();
  EXPECT_EQ(device_.activeVoices(), 0u);
}

}  // namespace
