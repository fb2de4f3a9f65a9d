// Replays: a window battle recorded as it is played, and played again headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/BuildVersion.h"
#include "app/RecordingBackend.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "app/SimCommand.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/menu/LevelMap.h"
#include "platform/window/WindowBackend.h"
#include "support/CommandLineRun.h"
#include "support/SdlMouse.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so two missing files would compare equal.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A machine that cannot keep up now and then: every seventh frame takes two and a half 60ths.
class UnevenClock : public engine::Backend {
 public:
  explicit UnevenClock(engine::Backend& inner) : inner_(inner) {}
  double BeginFrame() override {
    // The inner backend still begins its frame, but its own frame length is dropped. Frames 7, 14,
    // 21 and so on are the long ones.
    inner_.BeginFrame();
    return ++frames_ % 7 == 0 ? 2.5 / 60.0 : 1.0 / 60.0;
  }
  void PollInput() override { inner_.PollInput(); }
  void Draw(engine::Scene& scene) override { inner_.Draw(scene); }
  void EndFrame() override { inner_.EndFrame(); }

 private:
  engine::Backend& inner_;
  int frames_ = 0;
};

// Gives each test its own empty store, a fresh clock and input, and the game's scenes registered
// anew. This state is process-wide, so TearDown has to put it back for the tests that follow.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Time::Reset();
    engine::Input::Reset();
    engine::PlayerPrefs::SetStore(&store_);
    engine::SceneManager::ClearRegistry();
    content::RegisterGameScenes(content::DefaultContentDir());
  }
  void TearDown() override {
    engine::Trace::Close();
    engine::SceneManager::Unload();
    engine::SceneManager::ClearRegistry();
    // The store is a member of the fixture, so the global pointer to it is cleared before it goes,
    // and after the scene that may use it is unloaded.
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Screen::SetSize(540, 960);
    engine::Time::Reset();
    engine::Input::Reset();
  }

  engine::MemoryPreferenceStore store_;
  testing_support::TempDir dir_;
};

// Pushes a click at engine pixels (origin bottom left) through SDL, as a mouse would.
void Click(platform::WindowBackend& window, engine::Vector2 at) {
  // The motion puts the pointer on the spot before the button goes down; the release completes the
  // click.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    testing_support::PushSdlMouse(window.height(), type, at);
}

engine::Vector2 Centre(engine::GameObject& go) { return engine::RectTransform::Of(go).screenRect().center(); }

// Plays stage 2 through real SDL events, with uneven frames and a resize on the way, then plays
// the recorded file without a window and compares the two traces as whole files. Four purchases
// are clicked, of which at least two must show in the trace, so that two empty traces cannot pass.
TEST_F(ReplayTest, AWindowBattleDrivenThroughSdlReplaysHeadlessToTheSameTrace) {
  platform::WindowBackendOptions o;
  o.window.width = 270;
  o.window.height = 480;
  o.window.vsync = false;
  o.fixedStep = true;
  o.renderSettingsFile = content::DefaultContentDir() + "/render.json";
  std::unique_ptr<platform::WindowBackend> window;
  try {
    window = std::make_unique<platform::WindowBackend>(o);
  } catch (const platform::WindowError& e) {
    GTEST_SKIP() << "no OpenGL context can be created here: " << e.what();
  }
  // Older replays fill the directory: only the newest 50 stay once this battle is recorded.
  const fs::path replays = dir_ / "replays";
  fs::create_directories(replays);
  // The names run from 20000101T000010 to 20000101T000059, with two digits for each second, so
  // sorting by name is sorting by age. The battle's own file makes 51, and the one at second 10
  // has to go.
  for (int i = 0; i < 50; ++i)
    std::ofstream(replays / ("20000101T0000" + std::to_string(10 + i) + ".000Z-stage1.replay"));

  const fs::path live = dir_ / "window.jsonl", again = dir_ / "replay.jsonl";
  std::string error;
  ASSERT_TRUE(engine::Trace::Open(live.string(), &error)) << error;
  app::PrepareStoreForStage(2, false);
  UnevenClock uneven(*window);
  int spawned = 0;
  std::string file;
  {
    app::ReplayRecorder::Options r;
    r.directory = replays;
    r.reseed = true;
    app::ReplayRecorder recorder(r);
    // The loop calls the recording, which calls the uneven clock, which calls the window, so the
    // recorder sees the uneven frame lengths.
    app::RecordingBackend recording(uneven, recorder);
    engine::Application loop(recording);
    engine::SceneManager::LoadImmediately(game::LevelMap::SceneOfStage(2));
    auto* ui = engine::SceneManager::activeScene()->FindObjectOfType<game::InGameUI>();
    ASSERT_NE(ui, nullptr);
    for (int i = 0; i < 20; ++i) loop.Step();
    Click(*window, Centre(*ui->tapToStartPanel));
    // Waits at most 720 frames for the start, so a click that missed fails the next check instead
    // of hanging the test.
    for (int i = 0; i < 60 * 12 && !ui->levelStarted; ++i) loop.Step();
    ASSERT_TRUE(ui->levelStarted);
    Click(*window, Centre(ui->soldier_CardsUIToggle->gameObject()));
    for (int i = 0; i < 30; ++i) loop.Step();
    for (int buy = 0; buy < 4; ++buy) {
      // Only the width changes, halfway through the purchases, so the last two clicks land in a
      // window of another shape.
      if (buy == 2) SDL_SetWindowSize(window->window().handle(), 300, 480);
      for (int i = 0; i < 90; ++i) loop.Step();
      Click(*window, Centre(ui->soldierButtons[0].button->gameObject()));
      loop.Step();
    }
    for (int i = 0; i < 60; ++i) loop.Step();
    spawned = static_cast<int>(ui->spawn_Manager->poseData(true).size());
    file = recorder.lastFile();
  }
  engine::Trace::Close();
  engine::SceneManager::Unload();

  const std::string recorded = ReadAll(file);
  EXPECT_GE(Count(recorded, "\"dt\":"), 2);          // the long frames and back
  EXPECT_EQ(Count(recorded, "\"screen\":[300"), 1);  // the resize
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(replays)) kept += entry.path().extension() == ".replay";
  EXPECT_EQ(kept, 50);
  EXPECT_FALSE(fs::exists(replays / "20000101T000010.000Z-stage1.replay"));

  ASSERT_TRUE(engine::Trace::Open(again.string(), &error)) << error;
  const app::BattleOutcome out = app::PlayReplay(app::ReadReplay(file));
  engine::Trace::Close();
  const std::string first = ReadAll(live), second = ReadAll(again);
  EXPECT_GE(Count(first, "\"ev\":\"purchase\""), 2);
  EXPECT_EQ(first, second);
  EXPECT_EQ(out.spawnedPlayer, spawned);
  EXPECT_EQ(out.stage, 2);
  EXPECT_EQ(out.result, "unfinished");
}

// The two runs must agree on the printed line and the whole trace. The timeout shows that the
// battle was cut off at 15 seconds and not decided earlier.
TEST_F(ReplayTest, ASimRecordingReplaysToTheSameLineAndTrace) {
  const std::string rec = (dir_ / "b.replay").string(), t1 = (dir_ / "t1").string(),
                    t2 = (dir_ / "t2").string();
  auto sim = testing_support::RunBulwark({"--data-dir", dir_.path().string(), "sim", "--stage", "3",
                                          "--max-seconds", "15", "--record", rec, "--trace", t1});
  ASSERT_EQ(sim.status, 0) << sim.err;
  auto replay = testing_support::RunBulwark({"replay", rec, "--trace", t2});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, sim.out);
  EXPECT_NE(sim.out.find("timeout"), std::string::npos);
  EXPECT_EQ(ReadAll(t1), ReadAll(t2));
}

TEST_F(ReplayTest, AReplayFromAnotherVersionOrDamagedIsRefusedWithAReason) {
  const std::string good = (dir_ / "good.replay").string();
  auto sim = testing_support::RunBulwark({"--data-dir", dir_.path().string(), "sim", "--max-seconds", "3",
                                          "--player", "none", "--record", good});
  ASSERT_EQ(sim.status, 0) << sim.err;
  const std::string text = ReadAll(good);
  const size_t firstLineEnd = text.find('\n');
  std::string otherVersion = text, badLine = text, badFrame = text;
  const std::string version = app::BuildVersion();
  // The search takes in the quotes, which is why two more characters are replaced than the version
  // has.
  otherVersion.replace(otherVersion.find("\"" + version + "\""), version.size() + 2, "\"0.0.1-old\"");
  badLine.insert(firstLineEnd + 1, "{\"f\":3,\"in\":\"down\",\"x\":1\n");
  badFrame.insert(firstLineEnd + 1, "{\"f\":-4,\"in\":\"move\",\"x\":1,\"y\":2}\n");
  std::string hugeX = text;
  // 1e39 is valid JSON and fits a double, but a float ends near 3.4e38.
  hugeX.insert(firstLineEnd + 1, "{\"f\":3,\"in\":\"move\",\"x\":1e39,\"y\":2}\n");
  struct Case {
    std::string name, content, reason;
  } cases[] = {
      {"version", otherVersion, "recorded by Bulwark 0.0.1-old"},
      {"cut", badLine, "line 2: not a JSON object"},
      {"frame", badFrame, "line 2: \"f\" is -4"},
      {"huge", hugeX, "line 2: \"x\" is too large"},
      {"text", "hello\n", "is not a Bulwark replay"},
      {"mark", "{\"replay\":2}\n", "is not a Bulwark replay"},
      {"empty", "", "empty"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / (c.name + ".replay");
    std::ofstream(file, std::ios::binary) << c.content;
    auto r = testing_support::RunBulwark({"replay", file.string()});
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
  EXPECT_EQ(testing_support::RunBulwark({"replay", (dir_ / "missing.replay").string()}).status, 1);

  // A game killed while it wrote a line leaves that line without its newline: the rest plays.
  const fs::path killed = dir_ / "killed.replay";
  // Drops the end record and leaves half an input line at the very end of the file.
  std::ofstream(killed, std::ios::binary)
      << text.substr(0, text.rfind("{\"end\"")) << "{\"f\":40,\"in\":\"do";
  auto r = testing_support::RunBulwark({"replay", killed.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("stage 1 scene 2 "), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Sixtieths turns the real length of a frame into a whole number of 60ths and carries the
// difference in debt to later frames. A frame of 1.7 sixtieths can only come near its length on
// average, by mixing different whole numbers. Being 3% late adds up to 18 sixtieths over 600
// frames and must still give exactly 600, while a stall of 2 seconds, 120 sixtieths, gives 4 a
// frame.
TEST(RecordingBackendTest, FramesLastWhole60thsThatKeepUpWithRealTimeButIgnoreJitter) {
  struct Case {
    const char* what;
    double real;    // real seconds per frame
    double lo, hi;  // the game's 60ths per frame, on average over many frames
  } cases[] = {
      {"on time", 1.0 / 60.0, 1.0, 1.0},
      {"a little late", 1.03 / 60.0, 1.0, 1.0},
      {"half the speed", 2.0 / 60.0, 2.0, 2.0},
      {"a slow machine", 1.7 / 60.0, 1.4, 1.8},
      {"a stall", 2.0, 4.0, 4.0},
  };
  for (const Case& c : cases) {
    // The debt has to outlive the single call, so it is set to zero for each case and not for each
    // frame.
    double debt = 0.0;
    int total = 0;
    for (int i = 0; i < 600; ++i) total += app::RecordingBackend::Sixtieths(c.real, debt);
    EXPECT_GE(total / 600.0, c.lo) << c.what;
    EXPECT_LE(total / 600.0, c.hi) << c.what;
  }
}

}  // namespace
