#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/InputScript.h"
#include "engine/math/Math.h"
#include "platform/render/DevPanel.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/FrameLimiter.h"
#include "platform/window/SdlWindow.h"

union SDL_Event;

namespace platform {

class HudRenderer;
class IconLibrary;
struct SceneDrawStats;
class ImGuiLayer;
class SceneRenderer;

struct WindowBackendOptions {
  WindowOptions window;
  // Frames of exactly 1/60 s and no waiting: screenshots and tests see the same game
  // time on every run, however fast the machine draws.
  bool fixedStep = false;
  std::string renderSettingsFile;  // data/render.json
};

// The game in a window: SDL events become Input (the mouse or a finger is the pointer,
// keys feed the developer shortcuts, F1 opens the developer panel), the screen size follows
// the window, and each frame draws the main camera's 3D view, the UI and the developer panel.
// Frames are capped at Time::targetFrameRate() (60 when unset).
class WindowBackend : public engine::Backend {
 public:
  explicit WindowBackend(const WindowBackendOptions& options);  // throws WindowError, DataError
  ~WindowBackend() override;

  double BeginFrame() override;
  void PollInput() override;
  void Draw(engine::Scene& scene) override;
  void EndFrame() override;
  bool QuitRequested() const override { return quit_; }

  // The next drawn frame keeps its pixels (RGBA, rows top first) for capturedPixels().
  void RequestCapture() { captureNext_ = true; }
  bool hasCapture() const { return !captured_.empty(); }
  const std::vector<uint8_t>& capturedPixels() const { return captured_; }
  int width() const { return window_->drawableWidth(); }
  int height() const { return window_->drawableHeight(); }

  // Milliseconds of work (input, update, drawing) per frame, without the limiter's wait.
  double lastFrameMilliseconds() const { return lastFrameMs_; }
  double meanFrameMilliseconds() const {
    return frames_ ? totalFrameMs_ / static_cast<double>(frames_) : 0.0;
  }
  int64_t measuredFrames() const { return frames_; }

  // Scripted input played alongside the window's own (the screenshot's autoplayer).
  engine::InputScript& inputScript() { return script_; }
  SdlWindow& window() { return *window_; }
  // What the last frame's 3D view drew.
  const SceneDrawStats& drawStats() const;
  DevPanel& devPanel() { return devPanel_; }
  // For watching a replay: the window's own pointer and keys stop reaching the game and the
  // screen size is left to the caller; quit, F1 and the developer panel still work, and
  // each key pressed goes to `onKey`.
  void DetachInput(std::function<void(engine::KeyCode)> onKey);
  bool hudFontLoaded() const;

 private:
  void Handle(const SDL_Event& e);
  void HandleDetached(const SDL_Event& e);
  engine::Vector2 ToScreen(float xPoints, float yPoints) const;

  WindowBackendOptions options_;
  RenderSettings settings_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<ImGuiLayer> imgui_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<HudRenderer> hud_;
  std::unique_ptr<IconLibrary> icons_;
  DevPanel devPanel_;
  engine::InputScript script_;
  FrameLimiter limiter_;
  engine::Vector2 mousePoints_{-1.0f, -1.0f};
  int touches_ = 0;
  bool quit_ = false;
  bool detached_ = false;
  std::function<void(engine::KeyCode)> onKey_;
  bool captureNext_ = false;
  std::vector<uint8_t> captured_;
  uint64_t frameStart_ = 0;
  double lastFrameMs_ = 0.0, totalFrameMs_ = 0.0;
  int64_t frames_ = 0;
};

}  // namespace platform
