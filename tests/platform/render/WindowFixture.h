#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "platform/render/DemoScene.h"
#include "platform/window/WindowBackend.h"
#include "support/SdlMouse.h"

namespace testing_support {

// The demo scene in a real offscreen window with fixed 1/60 s frames. Skips only when
// no GL context can be made at all (no Mesa); on a normal machine the offscreen SDL
// driver always has one.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Time::Reset();
    engine::Input::Reset();
    platform::WindowBackendOptions o;
    o.window.vsync = false;
    o.fixedStep = true;
    o.renderSettingsFile = GameDataDir() + "/render.json";
    try {
      backend_ = std::make_unique<platform::WindowBackend>(o);
    } catch (const platform::WindowError& e) {
      GTEST_SKIP() << "no OpenGL context can be created here: " << e.what();
    }
    app_ = std::make_unique<engine::Application>(*backend_);
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::Register(0, "test", [this](engine::Scene& s) { BuildScene(s); });
    engine::SceneManager::LoadImmediately(0);
  }
  void TearDown() override {
    engine::SceneManager::Unload();
    engine::SceneManager::ClearRegistry();
    app_.reset();
    backend_.reset();
    engine::Screen::SetSize(540, 960);
    engine::Time::Reset();
    engine::Input::Reset();
  }

  // The demo battlefield unless a test builds its own.
  virtual void BuildScene(engine::Scene& s) { demo_.Build(s); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app_->Step();
  }
  // Pushes a mouse event at engine pixels (origin bottom left) into SDL's queue.
  void PushMouse(Uint32 type, engine::Vector2 at) {
    testing_support::PushSdlMouse(backend_->height(), type, at);
  }
  void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // One RGBA pixel of the last capture at engine pixels (origin bottom left).
  const uint8_t* Pixel(int x, int y) const {
    int row = backend_->height() - 1 - y;
    return &backend_->capturedPixels()[(static_cast<size_t>(row) * backend_->width() + x) * 4];
  }
  std::vector<uint8_t> Capture() {
    backend_->RequestCapture();
    Step();
    return backend_->capturedPixels();
  }

  DemoScene demo_;
  std::unique_ptr<platform::WindowBackend> backend_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace testing_support
