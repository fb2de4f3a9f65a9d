/*
 * Checks that a window's size, place and fullscreen state survive from one run to the next by way
 * of the preferences. The first test writes the keys by hand and restores them into window
 * options, and the second takes them from a real window and restores those.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/WindowPlacement.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/window/SdlWindow.h"

namespace {

using engine::PlayerPrefs;

// Each test gets a new fixture and so an empty store, and no preference carries over to the next.
class WindowPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::SetStore(&store_); }
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }
  engine::MemoryPreferenceStore store_;
};

TEST_F(WindowPlacementTest, TheStoredPlaceIsUsedUnlessTheCommandLineSaysOtherwise) {
  PlayerPrefs::SetInt("windowWidth", 1200);
  PlayerPrefs::SetInt("windowHeight", 700);
  PlayerPrefs::SetInt("windowX", 40);
  PlayerPrefs::SetInt("windowY", 30);
  PlayerPrefs::SetInt("windowFullscreen", 1);
  platform::WindowOptions o;
  app::WindowPlacement::Restore(o, false, false);
  EXPECT_EQ(o.width, 1200);
  EXPECT_EQ(o.height, 700);
  EXPECT_EQ(o.x, 40);
  EXPECT_EQ(o.y, 30);
  EXPECT_TRUE(o.fullscreen);

  platform::WindowOptions given;
  given.width = 800;
  // With both flags set none of the stored values may come through: not the width of 1200, the x
  // of 40 or the fullscreen 1.
  app::WindowPlacement::Restore(given, true, true);
  EXPECT_EQ(given.width, 800);
  EXPECT_EQ(given.x, -1);
  EXPECT_FALSE(given.fullscreen);

  PlayerPrefs::SetInt("windowWidth", 5);  // nonsense in the store is left out
  platform::WindowOptions odd;
  app::WindowPlacement::Restore(odd, false, true);
  // The stored height of 700 is usable by itself, but a bad width discards the pair, so the size
  // stays 540 by 960.
  EXPECT_EQ(odd.width, 540);
  EXPECT_EQ(odd.height, 960);
}

TEST_F(WindowPlacementTest, AWindowsSizeIsRememberedForTheNextRun) {
  // The last argument 0 keeps a video driver that the environment already names.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowOptions o;
  o.width = 640;
  o.height = 480;
  o.vsync = false;
  std::unique_ptr<platform::SdlWindow> window;
  try {
    window = std::make_unique<platform::SdlWindow>(o);
  } catch (const platform::WindowError& e) {
    GTEST_SKIP() << "no OpenGL context can be created here: " << e.what();
  }
  // The new size differs from the 640 by 480 in the options, so the remembered one must come from
  // the live window.
  SDL_SetWindowSize(window->handle(), 700, 500);
  app::WindowPlacement::Remember(*window);
  EXPECT_EQ(PlayerPrefs::GetInt("windowWidth"), 700);
  EXPECT_EQ(PlayerPrefs::GetInt("windowHeight"), 500);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("windowFullscreen", -1), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("windowX"));
  platform::WindowOptions next;
  app::WindowPlacement::Restore(next, false, false);
  EXPECT_EQ(next.width, 700);
  EXPECT_EQ(next.height, 500);
}

}  // namespace
