// The window and the screenshot on the game's own battle scene.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ScreenshotCommand.h"
#include "app/SimCommand.h"
#include "app/StartupServices.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/InGameUI.h"
#include "platform/window/WindowBackend.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Owns one decoded picture and gives the buffer back through stbi_image_free, the release that
// matches stbi_load. data stays null when the file cannot be decoded, so a test has to check it
// before it trusts a count.
struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
  explicit Picture(const std::string& file) {
    int channels = 0;
    // The last argument asks for three bytes per pixel whatever the file holds, which is what the
    // * 3 in Count relies on; channels only receives the file's own number.
    data.reset(stbi_load(file.c_str(), &width, &height, &channels, 3));
  }
  // Pixels in a box (fractions of the picture, y down) that pass `test`.
  template <class Test>
  int Count(float x0, float y0, float x1, float y1, Test test) const {
    int n = 0;
    // Both ends are cut to whole pixels and the far one is left out: in a picture 960 high, y1 =
    // 0.08 gives 76, so rows up to 75 are looked at.
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * width + x) * 3;
        n += test(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  }
};

// Each colour test asks for gaps between the channels as well as a floor, so near-grey pixels drop
// out: (230, 230, 230) is bright enough for Blue but fails b > r + 70.
bool Blue(int r, int g, int b) { return b > 120 && b > r + 70 && b > g + 30; }
bool Orange(int r, int g, int b) { return r > 150 && r > g + 30 && g > b + 40; }
bool White(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }

class ScreenshotBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver that the environment already names, so the tests can still be run
    // on another one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Time::Reset();
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::SceneManager::Unload();
    engine::SceneManager::ClearRegistry();
    // The screen size is static state that outlives a test, so it is put back for whatever runs
    // next in the process.
    engine::Screen::SetSize(540, 960);
    engine::Time::Reset();
    engine::Input::Reset();
  }
  // A failed capture is reported with EXPECT because ASSERT cannot be used in a function that
  // returns a value. The path comes back either way, and the caller's check on data is what stops
  // the test.
  std::string Shot(const std::string& name, double seconds) {
    app::ScreenshotOptions o;
    o.out = (dir_.path() / name).string();
    o.scene = content::kFirstBattleScene;
    o.seconds = seconds;
    o.gameDataDir = content::DefaultContentDir();
    std::string error;
    EXPECT_EQ(app::ScreenshotCommand::CaptureGameScene(o, error), 0) << error;
    // The directory named by BULWARK_KEEP_SHOTS must exist already: copy_file throws otherwise,
    // and the test fails.
    if (const char* keep = std::getenv("BULWARK_KEEP_SHOTS")) fs::copy_file(o.out, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    return o.out;
  }
  testing_support::TempDir dir_;
};

TEST_F(ScreenshotBattleTest, ABattleShowsTheSidesColoursOnTheFieldAndTheHudsText) {
  // The fly-in starts over the enemy's base and its tower; then the first soldiers run up the field.
  Picture flyIn(Shot("fly-in.png", 0.7)), fight(Shot("fight.png", 12.0));
  ASSERT_TRUE(flyIn.data && fight.data);
  EXPECT_GT(flyIn.Count(0.0f, 0.08f, 1.0f, 0.6f, Orange), 1500);
  EXPECT_GT(fight.Count(0.0f, 0.1f, 1.0f, 0.7f, Blue), 80);  // the first soldiers on their way
  // Letters in the top bar (the stage) and on the drawer buttons.
  EXPECT_GT(fight.Count(0.3f, 0.0f, 0.7f, 0.08f, White), 150);
  EXPECT_GT(fight.Count(0.0f, 0.9f, 1.0f, 1.0f, White), 300);
}

TEST_F(ScreenshotBattleTest, AClickThroughTheWindowOnTheStartPanelBeginsTheFight) {
  platform::WindowBackendOptions o;
  o.window.vsync = false;
  o.fixedStep = true;
  o.renderSettingsFile = content::DefaultContentDir() + "/render.json";
  std::unique_ptr<platform::WindowBackend> backend;
  try {
    backend = std::make_unique<platform::WindowBackend>(o);
  } catch (const platform::WindowError& e) {
    // Only a WindowError counts as a reason to skip; another exception still fails the test.
    // TearDown runs after a skip too.
    GTEST_SKIP() << "no OpenGL context can be created here: " << e.what();
  }
  auto services = app::StartupServices::Start(dir_.path().string());
  content::RegisterGameScenes(content::DefaultContentDir());
  app::PrepareStoreForStage(1, false);
  engine::SceneManager::LoadImmediately(content::kFirstBattleScene);
  engine::Application loop(*backend);
  for (int i = 0; i < 30; ++i) loop.Step();
  auto* ui = engine::SceneManager::activeScene()->FindObjectOfType<game::InGameUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->tapToStartPanel, nullptr);
  EXPECT_FALSE(ui->levelStarted);

  engine::Vector2 at = engine::RectTransform::Of(*ui->tapToStartPanel).screenRect().center();
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    // Each event is followed by its own step, so the press and the release are handed over in
    // different frames, as with a real click.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    // The rectangle's y grows upwards and SDL's grows downwards. With a height of 960, y = 100
    // becomes 960 - 1 - 100 = 859.
    e.button.y = backend->height() - 1 - static_cast<int>(at.y);
    SDL_PushEvent(&e);
    loop.Step();
  }
  // The fly-in runs first; the fight begins when it lands.
  for (int i = 0; i < 60 * 10 && !ui->levelStarted; ++i) loop.Step();
  // The loop above gives up after 600 steps, so a click that missed the panel ends as a failure
  // here and not as a hang.
  EXPECT_TRUE(ui->levelStarted);
  // The loop, the services and the backend are destroyed at the closing brace, before TearDown
  // runs, so the scene is unloaded here while they still exist.
  engine::SceneManager::Unload();
}

}  // namespace
