/*
 * Tests the audio manager, which turns a table of sound records into audio sources and plays,
 * stops, fades and switches them by name. The fixture puts an in-memory preference store, where
 * the master volume is kept, and a silent device, which counts started and active voices, in place
 * of real ones; tests then read the sources or the device after calls and frames. The last tests
 * build managers from the content tables and check that bad tables are rejected with a useful
 * message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "content/AudioBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioNames.h"
#include "game/persistence/SaveLoadManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/ContentDir.h"

namespace {

using game::AudioManager;
using game::SaveLoadManager;
using game::Sound;

std::string DataDir() { return testing_support::ContentDir(); }

class AudioManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::SetStore(&store_);
    engine::AudioDevice::Set(&device_);
  }
  void TearDown() override {
    EngineFixture::TearDown();  // sources hand back their voices first
    engine::AudioDevice::Set(nullptr);
    // The store and the device are members of the fixture, so the static pointers to them are
    // cleared before those members go away.
    engine::PlayerPrefs::SetStore(nullptr);
  }

  // Ten seconds of silence, long enough to still be playing when a test looks.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    // One channel at 800 samples a second: 8000 samples make the ten seconds.
    return std::make_shared<engine::AudioClip>(name, 1, 800, std::vector<int16_t>(8000, 0));
  }
  static Sound Record(std::string name, float volume, bool loop = false, float pitch = 1.0f) {
    Sound s;
    s.name = std::move(name);
    // The parameter was moved from just above, so the clip takes its name from the record.
    s.clip = Clip(s.name);
    s.volume = volume;
    s.loop = loop;
    s.pitch = pitch;
    return s;
  }
  AudioManager& Make(std::vector<Sound> table) {
    // The component is added before its table is filled, so the build is held open until the table
    // is in place. The manager makes its sources from that table by the time the build ends, and
    // tests use them without running a frame.
    scene().BeginBuild();
    AudioManager& m = scene().CreateGameObject("audio").AddComponent<AudioManager>();
    m.sounds = std::move(table);
    scene().EndBuild();
    return m;
  }
  // Only for names in the table, since the result of Find is used without a check.
  static bool Playing(AudioManager& m, std::string_view name) { return m.Find(name)->source->isPlaying(); }

  // The distinct volumes a record's source goes through over `frames` frames.
  std::vector<float> VolumesOver(const Sound& s, int frames) {
    // Starts with the volume before the first frame, then adds a value only when it differs from
    // the last one. A volume that goes back to an earlier value is therefore listed again, which
    // lets a test notice a step in the wrong direction.
    std::vector<float> seen{s.source->volume()};
    for (int i = 0; i < frames; ++i) {
      Step();
      if (s.source->volume() != seen.back()) seen.push_back(s.source->volume());
    }
    return seen;
  }

  engine::MemoryPreferenceStore store_;
  engine::SilentAudioDevice device_;
};

TEST_F(AudioManagerTest, EveryRecordGetsItsOwnSourceWithItsSettings) {
  AudioManager& m = Make({Record("march", 0.6f, true, 1.25f), Record("click", 0.3f)});
  const auto sources = m.gameObject().GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(m.sounds[0].source, sources[0]);
  EXPECT_EQ(m.sounds[1].source, sources[1]);
  EXPECT_EQ(sources[0]->clip(), m.sounds[0].clip);
  EXPECT_FLOAT_EQ(sources[0]->pitch(), 1.25f);
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_FALSE(sources[1]->loop());
  Step(3);
  EXPECT_EQ(device_.startCount(), 0) << "nothing plays until asked";
}

TEST_F(AudioManagerTest, NamesNotInTheTableDoNothingAndOnlyTheFirstOfTwoNamesakesIsUsed) {
  AudioManager& m = Make({Record("click", 0.5f), Record("click", 0.9f)});
  // Names match exactly: a different capital or a trailing space is another name. Find gives
  // nothing for them, and each of the four calls must leave both records as they were.
  for (const char* name : {"nope", "Click", "click "}) {
    m.Play(name);
    m.Stop(name);
    m.FadeIn(name);
    m.FadeOut(name);
  }
  Step(10);
  EXPECT_EQ(device_.startCount(), 0);
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.5f);
  EXPECT_FLOAT_EQ(m.sounds[1].source->volume(), 0.9f);

  m.Play("click");
  EXPECT_TRUE(m.sounds[0].source->isPlaying());
  EXPECT_FALSE(m.sounds[1].source->isPlaying());
  EXPECT_EQ(m.Find("click"), &m.sounds[0]);
}

TEST_F(AudioManagerTest, StopEndsOnlyAPlayingSound) {
  AudioManager& m = Make({Record("click", 0.5f)});
  m.Stop("click");  // not playing: nothing to do
  EXPECT_EQ(device_.activeVoices(), 0u);
  m.Play("click");
  EXPECT_EQ(device_.activeVoices(), 1u);
  m.Stop("click");
  EXPECT_FALSE(Playing(m, "click"));
  EXPECT_EQ(device_.activeVoices(), 0u);
}

TEST_F(AudioManagerTest, MasterVolumeScalesEveryRecordAtStartAndOnChange) {
  // Set before the manager is made, so that its starting volumes already include the master: 0.8 ×
  // 0.5 = 0.4.
  SaveLoadManager::SetSoundVolume(0.5f);
  AudioManager& m = Make({Record("music", 0.8f, true), Record("click", 1.0f)});
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.4f);
  EXPECT_FLOAT_EQ(m.sounds[1].source->volume(), 0.5f);
  m.Play("music");
  // The music is the first sound started on this device, and its voice has id 1.
  const auto voice = device_.voice(1);
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->settings.gain, 0.4f);

  SaveLoadManager::SetSoundVolume(0.25f);
  m.ChangeVolume();
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.2f);
  EXPECT_FLOAT_EQ(device_.voice(1)->settings.gain, 0.2f) << "a playing sound follows the slider";
  SaveLoadManager::SetSoundVolume(0.5f);
  m.ChangeVolume();
  // Back at 0.5 the volume is 0.4 again, because each change scales the record's own volume.
  // Scaling the current 0.2 instead would give 0.1, and the sound would fade away as the slider
  // was moved.
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.4f);
  EXPECT_FLOAT_EQ(m.sounds[1].source->volume(), 0.5f);
}

TEST_F(AudioManagerTest, ChosenBackgroundTrackIsNotRestartedAndAnotherReplacesIt) {
  AudioManager& m = Make({Record("x", 0.5f, true), Record("y", 0.5f, true)});
  m.setBackgroundSound(false, "x");
  // Lets the playback position move away from zero; otherwise a restart could not be told from a
  // track left alone.
  Step(30);
  const float played = m.Find("x")->source->time();
  m.setBackgroundSound(false, "x");
  EXPECT_EQ(device_.startCount(), 1);
  EXPECT_FLOAT_EQ(m.Find("x")->source->time(), played) << "restarted";
  EXPECT_EQ(m.currentBackground, "x");

  m.setBackgroundSound(false, "y");
  EXPECT_FALSE(Playing(m, "x"));
  EXPECT_TRUE(Playing(m, "y"));
  EXPECT_EQ(m.currentBackground, "y");
}

TEST_F(AudioManagerTest, DefaultBackgroundIsOneOfTheTwoTracksAndStopsTheOldOneOnlyWhenNamedOtherwise) {
  AudioManager& m = Make({Record("backgroundMusic1", 0.3f, true), Record("backgroundMusic2", 0.3f, true),
                          Record("x", 0.5f, true)});
  // With true, the manager picks the track itself, and the name only says which track the caller
  // takes to be the current one.
  m.setBackgroundSound(true, "");  // nothing selected yet: nothing to stop
  EXPECT_TRUE(m.currentBackground == "backgroundMusic1" || m.currentBackground == "backgroundMusic2");
  EXPECT_TRUE(Playing(m, m.currentBackground));

  // Named as the current track, the old track is left alone.
  m.setBackgroundSound(false, "x");
  m.setBackgroundSound(true, "x");
  EXPECT_TRUE(Playing(m, "x"));
  // Two tracks play at this point, x and the newly picked one, so the next part first stops the
  // picked one by hand.
  EXPECT_TRUE(Playing(m, m.currentBackground));

  // Named otherwise, it is stopped.
  m.Stop(m.currentBackground);
  m.setBackgroundSound(false, "x");
  m.setBackgroundSound(true, "something else");
  EXPECT_FALSE(Playing(m, "x"));
  EXPECT_TRUE(Playing(m, m.currentBackground));

  // Both tracks come up over a few draws.
  bool seen[3] = {};
  for (int i = 0; i < 40; ++i) {
    m.setBackgroundSound(true, m.currentBackground);
    // The last character of the track's name, 1 or 2, is used as the index, so entry 0 stays
    // unused.
    seen[m.currentBackground.back() - '0'] = true;
  }
  EXPECT_TRUE(seen[1] && seen[2]);
}

TEST_F(AudioManagerTest, FadeInClimbsInStepsToTheRecordsVolumeUnderTheMaster) {
  struct Case {
    float master, volume;
    std::vector<float> steps;
  } cases[] = {
      {1.0f, 0.12f, {0.05f, 0.10f, 0.12f}},
      {0.5f, 0.3f, {0.05f, 0.10f, 0.15f}},
      {0.0f, 0.8f, {0.0f}},  // a muted game stays silent
  };
  // A fade climbs by 0.05 and ends at the record's volume times the master, with a shorter last
  // step if needed: 0.12 is reached as 0.05, 0.10, 0.12, and 0.3 under a master of 0.5 stops at
  // 0.15. With the master at 0 the target is 0, so the volume never changes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master);
    SaveLoadManager::SetSoundVolume(c.master);
    AudioManager& m = Make({Record("music", c.volume, true)});
    m.FadeIn("music");
    EXPECT_TRUE(Playing(m, "music"));
    EXPECT_TRUE(m.sounds[0].isFadingIn);
    // The first value is read before any frame runs, so FadeIn has to take its first step during
    // the call itself.
    const std::vector<float> seen = VolumesOver(m.sounds[0], 60);
    ASSERT_EQ(seen.size(), c.steps.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], c.steps[i]) << "step " << i;
    EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), c.steps.back());
  }
}

TEST_F(AudioManagerTest, FadeOutFromFullTakesAboutTwoSecondsAndLeavesTheSoundPlaying) {
  AudioManager& m = Make({Record("music", 1.0f, true)});
  m.Play("music");
  m.FadeOut("music");
  // Twenty steps of 0.05 lead from 1 to 0. The checks after 100 and 140 frames, about 1.7 and 2.3
  // seconds, lie on either side of the two seconds.
  Step(100);  // ~1.7 s: not there yet
  EXPECT_GT(m.sounds[0].source->volume(), 0.0f);
  Step(40);
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.0f);
  // Reaching zero only silences the source; it is not stopped and keeps its voice.
  EXPECT_TRUE(Playing(m, "music"));
}

TEST_F(AudioManagerTest, FadeInRightAfterAFadeOutTakesOverAndClimbsFromTheFirstStep) {
  AudioManager& m = Make({Record("music", 0.3f, true)});
  m.Play("music");
  m.FadeOut("music");
  // The fade-out also takes its first step during the call: 0.3 becomes 0.25 with no frame in
  // between.
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.25f);
  // The new fade cancels the old one and starts over at 0.05, not from the 0.25 just reached.
  m.FadeIn("music");
  EXPECT_FALSE(m.sounds[0].isFadingOut);
  const std::vector<float> seen = VolumesOver(m.sounds[0], 120);
  // Had the fade-out gone on, a step down would show between the steps up.
  const std::vector<float> expected{0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f};
  ASSERT_GE(seen.size(), expected.size());
  ASSERT_LE(seen.size(), expected.size() + 1);  // 0.05 × 6 may land a hair under 0.3
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;
  EXPECT_TRUE(Playing(m, "music"));
}

TEST_F(AudioManagerTest, FadesPauseWithTheGame) {
  AudioManager& m = Make({Record("music", 1.0f, true)});
  m.FadeIn("music");
  engine::Time::setTimeScale(0.0f);
  Step(60);
  // The 0.05 is the step taken by the call itself; with time standing still, 60 frames add no
  // further one.
  EXPECT_FLOAT_EQ(m.sounds[0].source->volume(), 0.05f);
  // The time scale is static state, so putting it back both resumes the fade and undoes the change
  // made for this test.
  engine::Time::setTimeScale(1.0f);
  Step(60);
  EXPECT_GT(m.sounds[0].source->volume(), 0.3f);
}

// The scenes' tables in data/.
class AudioBuilderTest : public AudioManagerTest {};

TEST_F(AudioBuilderTest, BothScenesHaveEveryNameTheGameAsksFor) {
  const std::vector<std::string> common{"buttonClick",  "purchase", "backgroundMusic1",
                                        "backgroundMusic2", std::string(game::AudioNames::growUp),
                                        std::string(game::AudioNames::levelComplete),
                                        std::string(game::AudioNames::pickup),
                                        std::string(game::AudioNames::wrongDoor)};
  // Each kind picks its own table from the same data, so a name shared by both scenes has to be
  // listed in each of them.
  for (const char* kind : {"battle", "menu"}) {
    SCOPED_TRACE(kind);
    engine::GameObject& go = content::BuildAudioManager(scene(), DataDir(), kind);
    AudioManager* m = go.GetComponent<AudioManager>();
    ASSERT_NE(m, nullptr);
    for (const std::string& name : common) {
      const Sound* s = m->Find(name);
      ASSERT_NE(s, nullptr) << name;
      ASSERT_NE(s->source, nullptr);
      EXPECT_GT(s->clip->length(), 0.0f) << name;
    }
    EXPECT_TRUE(m->Find("backgroundMusic1")->loop);
    EXPECT_FALSE(m->Find("buttonClick")->loop);
  }
  // These names are asked of the battle table alone; the menu is not required to have them.
  engine::GameObject& battle = content::BuildAudioManager(scene(), DataDir(), "battle");
  for (const char* name : {"explosion", "shot", "death"})
    EXPECT_NE(battle.GetComponent<AudioManager>()->Find(name), nullptr) << name;
}

TEST_F(AudioBuilderTest, BadTablesNameTheFileAndTheField) {
  testing_support::TempDir dir;
  struct Case {
    const char* json;
    const char* kind;
    const char* mentions;
  } cases[] = {
      {R"({"battle": []})", "menu", "\"menu\""},
      {R"({"battle": [{"name": "a", "clip": "nope"}]})", "battle", "battle[0].clip"},
      {R"({"battle": [{"name": "a", "clip": "buttonClick", "volume": 1.5}]})", "battle", "battle[0].volume"},
      {R"({"battle": [{"name": "a", "clip": "buttonClick", "pitch": 0}]})", "battle", "battle[0].pitch"},
      {R"({"battle": [{"name": "a", "clip": "buttonClick", "lop": true}]})", "battle", "lop"},
  };
  std::filesystem::create_directories(dir / "audio");
  // One real clip is supplied so that the volume, pitch and misspelt key cases fail on that field
  // and not on a missing sound file.
  std::filesystem::copy_file(DataDir() + "/audio/buttonClick.wav", dir / "audio/buttonClick.wav");
  // The cases are a kind without a table, a clip that does not exist, a volume above the range, a
  // pitch of zero and an unknown key. The last matters because a misspelt "loop" would otherwise
  // be ignored and the sound would just not repeat.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The temporary stream replaces the previous case's text and closes at the end of this
    // statement, so the whole table is on disk before the builder reads it.
    std::ofstream(dir / "sounds.json") << c.json;
    try {
      content::BuildAudioManager(scene(), dir.path().string(), c.kind);
      // Reached only if the builder did not throw, which means that it took the bad table.
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("sounds.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
