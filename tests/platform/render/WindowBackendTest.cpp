/*
 * Drives the window backend from end to end. The tests put events into SDL's own queue, a Step
 * runs one fixed frame that takes them in, and the checks read Input, Screen, the demo button's
 * click count or captured pixels. The last test stands apart from the fixture: it opens windows
 * directly and changes SDL_VIDEODRIVER, which it puts back at the end.
 */
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "platform/render/WindowFixture.h"

using namespace engine;

namespace {

class WindowBackendTest : public testing_support::WindowFixture {
 protected:
  Vector2 ButtonCentre() { return demo_.button->gameObject().GetComponent<RectTransform>()->screenRect().center(); }
  void ClickAt(Vector2 at) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    // Press and release go through separate frames, so the button is held for one frame before it
    // is let go.
    Step();
    PushMouse(SDL_MOUSEBUTTONUP, at);
    Step();
  }
};

TEST_F(WindowBackendTest, AClickPushedThroughSdlRunsTheButtonsHandler) {
  Step();
  Vector2 centre = ButtonCentre();
  ClickAt(centre + Vector2(0, 300));  // above the button: the field, nothing to click
  EXPECT_EQ(demo_.clicks, 0);
  ClickAt(centre);
  EXPECT_EQ(demo_.clicks, 1);
  EXPECT_NEAR(Input::mousePosition().x, centre.x, 1.0f);
  EXPECT_NEAR(Input::mousePosition().y, centre.y, 1.0f);
}

TEST_F(WindowBackendTest, ScreenSizeAndCanvasFollowTheWindow) {
  Step();
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  Rect before = demo_.button->gameObject().GetComponent<RectTransform>()->screenRect();
  // Both sides double, so the aspect ratio stays the same and a button 200 pixels wide should
  // become 400.
  SDL_SetWindowSize(backend_->window().handle(), 1080, 1920);
  Step();
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  Rect after = demo_.button->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(after.width, before.width * 2.0f, 1.0f);  // the scaler keeps the HUD's share of the screen
  // Clicking the new centre shows that hit testing follows the resized layout as well as the
  // drawing.
  ClickAt(after.center());
  EXPECT_EQ(demo_.clicks, 1);
}

TEST_F(WindowBackendTest, KeysReachInputAndF1TogglesTheDeveloperPanel) {
  Step();
  std::vector<uint8_t> plain = Capture();
  PushKey(SDL_KEYDOWN, SDLK_F1);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(backend_->devPanel().open);
  PushKey(SDL_KEYUP, SDLK_F1);
  PushKey(SDL_KEYDOWN, SDLK_SPACE);
  // Capture runs a frame itself, which takes in the two queued key events. Another Step before the
  // next check would end the frame in which Space counts as just pressed.
  std::vector<uint8_t> withPanel = Capture();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  // The developer panel's panel covers the top left corner.
  int changed = 0;
  for (int y = 20; y < 200; ++y)
    for (int x = 20; x < 200; ++x) {
      // Indexes the capture directly, where row 0 is the top of the window; Pixel() flips y, this
      // does not.
      size_t i = (static_cast<size_t>(y) * backend_->width() + x) * 4;
      changed += plain[i] != withPanel[i] || plain[i + 2] != withPanel[i + 2];
    }
  // The square holds 32400 pixels, and more than 16200 of them must differ in red or blue.
  EXPECT_GT(changed, 180 * 180 / 2);
}

TEST_F(WindowBackendTest, AWindowThatLosesTheFocusTellsTheGameOnce) {
  Step();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Step();
  EXPECT_TRUE(Input::focusLost());
  // The flag lasts for one frame, so a second frame without a new event must clear it.
  Step();
  EXPECT_FALSE(Input::focusLost());
}

TEST_F(WindowBackendTest, ClosingTheWindowAsksTheLoopToQuit) {
  Step();
  EXPECT_FALSE(app_->quitting());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Step();
  EXPECT_TRUE(app_->quitting());
}

}  // namespace

namespace {

TEST(SdlWindowTest, WithoutADisplayTheGameWindowRefusesSdlsOffscreenFallback) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "this machine has a display";
  // Copied into a string, because the pointer from getenv may not outlive the changes below.
  std::string asked = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  // WindowFixture sets this to offscreen and leaves it set, and a driver asked for by name is
  // accepted even with requireDisplay.
  unsetenv("SDL_VIDEODRIVER");
  platform::WindowOptions o;
  o.requireDisplay = true;
  try {
    platform::SdlWindow window(o);
    ADD_FAILURE() << "opened a window nobody can see";
  } catch (const platform::WindowError& e) {
    EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
  }
  // Asked for by name, the offscreen driver is what screenshots and tests use.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The options still require a display. The temporary window is gone again before the variable is
  // restored.
  EXPECT_NO_THROW(platform::SdlWindow{o});
  if (asked.empty()) unsetenv("SDL_VIDEODRIVER");
  else setenv("SDL_VIDEODRIVER", asked.c_str(), 1);
}

}  // namespace
