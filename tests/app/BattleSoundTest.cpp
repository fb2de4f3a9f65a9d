/*
 * Checks the sound of a battle by rendering it to a WAV file while the battle runs, then measuring
 * loudness at the times the trace gives for its events. The fixture opens the recorder and the
 * trace before the battle loads, and each Frame steps the game and then renders the same span of
 * sound, so a trace time is also a position in the file. Finish ends the recording and reads it
 * back. The last two tests measure files written by command line runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/SimCommand.h"
#include "content/ArmyCards.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/menu/LevelMap.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/audio/MixRecorder.h"
#include "support/BattleFixture.h"
#include "support/CommandLineRun.h"
#include "support/TempDir.h"

namespace {

using game::SaveLoadManager;

// A 16-bit stereo WAV as the recorder writes it, folded to mono in [-1, 1].
struct Wav {
  int frequency = 0, channels = 0, bits = 0;
  std::vector<float> mono;

  // Takes the fields from their fixed places in a 44-byte header. A missing file or one shorter
  // than the header gives the default Wav, whose frequency of 0 makes seconds() return 0, so the
  // length checks of the tests fail on it.
  static Wav Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    if (b.size() < 44) return w;
    auto u32 = [&](size_t at) {
      // The top byte is widened to unsigned first: as an int, a byte of 128 or more shifted by 24
      // would not fit.
      return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](size_t at) { return static_cast<int>(b[at] | b[at + 1] << 8); };
    w.channels = u16(22);
    w.frequency = static_cast<int>(u32(24));
    w.bits = u16(34);
    // The size in the header counts only as far as the file really goes, which keeps the loop
    // inside b.
    const size_t bytes = std::min<size_t>(u32(40), b.size() - 44);
    for (size_t i = 44; i + 3 < 44 + bytes; i += 4) {
      // The cast brings back the sign: bytes 00 80 make 32768, which becomes -32768 and so -1.0.
      auto sample = [&](size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8) / 32768.0f; };
      w.mono.push_back(0.5f * (sample(i) + sample(i + 2)));
    }
    return w;
  }
  double seconds() const { return frequency ? static_cast<double>(mono.size()) / frequency : 0.0; }
  // The span is clipped to the recording, and an empty one counts as silence. At 44100 Hz, Rms(1,
  // 2) takes samples 44100 to 88199.
  float Rms(double from, double to) const {
    const size_t a = static_cast<size_t>(std::max(0.0, from) * frequency);
    const size_t e = std::min(mono.size(), static_cast<size_t>(std::max(0.0, to) * frequency));
    if (e <= a) return 0.0f;
    double sum = 0.0;
    for (size_t i = a; i < e; ++i) sum += static_cast<double>(mono[i]) * mono[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(e - a)));
  }
  // The loudest 20 ms within a span.
  float Peak(double from, double to) const {
    float best = 0.0f;
    // Windows start every 10 ms and so overlap by half, and a burst across the edge of one is
    // caught by the next. A span of 0.2 s has 19 of them; the 1e-9 keeps rounding from dropping
    // the last.
    for (double t = from; t + 0.02 <= to + 1e-9; t += 0.01) best = std::max(best, Rms(t, t + 0.02));
    return best;
  }
};

// Stage 1 played by the autoplayer, its sound rendered through the loopback device frame by
// frame, as `sim --audio-out` does, with the trace beside it.
class BattleSoundTest : public testing_support::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    std::string error;
    recorder_ = platform::MixRecorder::Open((dir_ / "battle.wav").string(), &error);
    ASSERT_NE(recorder_, nullptr) << error;
    ASSERT_TRUE(engine::Trace::Open((dir_ / "trace.jsonl").string(), &error)) << error;
  }
  void TearDown() override {
    engine::Trace::Close();
    engine::SceneManager::Unload();
    recorder_.reset();
    BattleFixture::TearDown();
  }
  void Start() {
    app::PrepareStoreForStage(content::LoadArmyCards(content::DefaultContentDir() + "/army_cards.json"), 1,
                              false);
    ui_ = &LoadBattle(game::LevelMap::SceneOfStage(1));
    recorder_->Advance(engine::Time::unscaledDeltaTime());
  }
  void Frame(app::SimPlayer* player) {
    // The player's input comes before the step that should see it, and the sound after, so that
    // what starts in this step is in this frame's audio. A null player lets the battle run on
    // without input.
    if (player) player->OnFrame(scene(), inputScript());
    Step();
    recorder_->Advance(engine::Time::unscaledDeltaTime());
  }
  // Frame must not be called after this, as recorder_ is null and ui_ points into the unloaded
  // scene.
  Wav Finish() {
    engine::SceneManager::Unload();
    recorder_.reset();
    return Wav::Read((dir_ / "battle.wav").string());
  }
  std::vector<nlohmann::json> Trace() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Gives -1 for an event that never came, so the ordering checks in the test fail instead of
  // measuring at a false time.
  static double First(const std::vector<nlohmann::json>& trace, const char* ev) {
    for (const auto& e : trace)
      if (e["ev"] == ev) return e["t"].get<double>();
    return -1.0;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<platform::MixRecorder> recorder_;
  game::InGameUI* ui_ = nullptr;
};

TEST_F(BattleSoundTest, AWonBattleHasMusicThroughoutABurstAtEveryBlastAndBombAndTheStingAtTheEnd) {
  SaveLoadManager::SetCardUpgradedLevel(false, 0, 1);  // a strike to fire
  Start();
  app::AutoPlayer::Settings eager;
  eager.strikeCrowd = 1;  // strikes at the first enemy it sees
  app::AutoPlayer bot(eager);
  while (ui_->levelResult == 0 && ui_->currentTime < 150.0f) Frame(&bot);
  ASSERT_EQ(ui_->levelResult, 1) << "at " << ui_->currentTime;
  // 360 frames at 60 a second are the 6 seconds that the length check below adds to the end of the
  // level.
  for (int i = 0; i < 6 * 60; ++i) Frame(nullptr);  // the blasts, the result screen and its sting
  const Wav wav = Finish();
  const std::vector<nlohmann::json> trace = Trace();
  ASSERT_EQ(wav.frequency, 44100);
  ASSERT_EQ(wav.channels, 2);
  ASSERT_EQ(wav.bits, 16);

  const double end = First(trace, "level_end"), gameEnd = First(trace, "game_end");
  EXPECT_NEAR(wav.seconds(), end + 6.0, 0.1);  // the battle clock, frame for frame
  const double sting = First(trace, "result_screen");
  ASSERT_GT(end, 10.0);
  ASSERT_GT(gameEnd, end);
  ASSERT_GT(sting, gameEnd);
  // Music from the first second to the tower's fall.
  std::vector<float> seconds;
  // Whole seconds only: an end at 42.7 gives s from 0 to 41.
  for (int s = 0; s + 1 <= static_cast<int>(end); ++s) {
    seconds.push_back(wav.Rms(s, s + 1));
    EXPECT_GT(seconds.back(), 0.01f) << "second " << s;
  }
  std::vector<float> sorted = seconds;
  std::sort(sorted.begin(), sorted.end());
  // The median, so that the few seconds with blasts in them do not raise the level the bursts are
  // measured against.
  const float music = sorted[sorted.size() / 2];

  int blasts = 0, bombs = 0;
  for (const auto& e : trace) {
    const bool blast = e["ev"] == "blast", bomb = e["ev"] == "bomb";
    if (!blast && !bomb) continue;
    blasts += blast;
    bombs += bomb;
    const double t = e["t"].get<double>();
    EXPECT_GT(wav.Peak(t, t + 0.2), 2.5f * music) << e.dump();
  }
  EXPECT_EQ(blasts, 3);
  EXPECT_GE(bombs, 1);
  // The music has faded and the blasts have rung out before the sting sounds. (The trace's
  // clock reads the frame before the sound starts, so the quiet span stops a little early.)
  EXPECT_LT(wav.Rms(sting - 0.35, sting - 0.05), 0.2f * music);
  EXPECT_GT(wav.Rms(sting, sting + 1.5), music);
}

TEST_F(BattleSoundTest, AStoredMasterVolumeOfZeroRendersSilence) {
  SaveLoadManager::SetSoundVolume(0.0f);
  Start();
  app::AutoPlayer bot;
  while (ui_->currentTime < 8.0f) Frame(&bot);
  const Wav wav = Finish();
  // Checked first because an unreadable file would also have no loud sample.
  ASSERT_NEAR(wav.seconds(), 8.0, 0.1);
  float loudest = 0.0f;
  for (float v : wav.mono) loudest = std::max(loudest, std::fabs(v));
  EXPECT_LE(loudest, 1.0f / 32768.0f);  // nothing above the output's dither
}

TEST(SimAudioOutTest, TheSimWritesTheMixOfItsBattleAndNamesAFileItCannotWrite) {
  testing_support::TempDir dir;
  const std::string wav = (dir / "b.wav").string();
  auto r = testing_support::RunBulwark({"--data-dir", dir.path().string(), "sim", "--max-seconds", "3",
                                        "--player", "none", "--audio-out", wav});
  ASSERT_EQ(r.status, 0) << r.err;
  const Wav w = Wav::Read(wav);
  EXPECT_EQ(w.frequency, 44100);
  EXPECT_NEAR(w.seconds(), 3.0, 0.1);
  EXPECT_GT(w.Rms(0.0, 3.0), 0.01f);  // the battle's music

  r = testing_support::RunBulwark({"--data-dir", dir.path().string(), "sim", "--max-seconds", "1",
                                   "--audio-out", (dir / "missing/b.wav").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing/b.wav"), std::string::npos) << r.err;
}

TEST(SimAudioOutTest, AScreenshotRunWritesTheMenusMusicToo) {
  testing_support::TempDir dir;
  const std::string wav = (dir / "menu.wav").string();
  auto r = testing_support::RunBulwark({"screenshot", "--out", (dir / "menu.png").string(), "--scene", "1",
                                        "--seconds", "1.5", "--audio-out", wav});
  ASSERT_EQ(r.status, 0) << r.err;
  const Wav w = Wav::Read(wav);
  EXPECT_EQ(w.channels, 2);
  EXPECT_NEAR(w.seconds(), 1.5, 0.05);
  EXPECT_GT(w.Rms(0.0, 1.5), 0.01f);
}

}  // namespace
