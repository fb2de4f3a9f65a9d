/*
 * Drives the game's frames through a real window. In each frame BeginFrame waits and starts the
 * clock, PollInput turns SDL events into engine input, Draw renders the scene, HUD and developer
 * panel, and EndFrame presents the result and adds up the time. The event handlers keep
 * mousePoints_ and the panel's open flag, which the next Draw uses. After DetachInput, events take
 * a separate path that bypasses the engine's input.
 */
#include "platform/window/WindowBackend.h"

#include <SDL.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "platform/render/HudRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/window/ImGuiLayer.h"
#include "platform/window/SdlKeys.h"

namespace platform {

WindowBackend::WindowBackend(const WindowBackendOptions& options) : options_(options) {
  // Loaded before the window is created, so a bad settings file throws without one opening. With
  // no file named, settings_ keeps its defaults.
  if (!options.renderSettingsFile.empty()) settings_ = RenderSettings::Load(options.renderSettingsFile);
  window_ = std::make_unique<SdlWindow>(options.window);
  const std::string gl = window_->rendererName();
  const bool software = gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
  // A fixed-step run keeps the configured shadows even on a software renderer.
  if (!options.fixedStep && software && settings_.shadows.enabled && !settings_.shadows.onSoftwareRenderer) {
    settings_.shadows.enabled = false;
    engine::Log::Info("drawing without shadows on the software renderer " + gl +
                      " (shadows.onSoftwareRenderer in render.json turns them on)");
  }
  // The order matters: settings_.shadows is settled before SceneRenderer receives the settings,
  // and imgui_ has to exist before hud_ can take its font.
  imgui_ = std::make_unique<ImGuiLayer>(*window_, settings_.font, settings_.fontPixels);
  scene_ = std::make_unique<SceneRenderer>(settings_);
  hud_ = std::make_unique<HudRenderer>(settings_, imgui_->hudFont());
  // The card art lives beside render.json.
  if (!options.renderSettingsFile.empty()) {
    const std::filesystem::path icons = std::filesystem::path(options.renderSettingsFile).parent_path() / "icons.json";
    if (std::filesystem::exists(icons)) {
      icons_ = std::make_unique<IconLibrary>(IconLibrary::Load(icons.string()));
      // hud_ is given a bare pointer, so icons_ has to outlive it.
      hud_->setIcons(icons_.get());
    }
  }
  engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
}

WindowBackend::~WindowBackend() {
  // Left to themselves the members would go in reverse order of declaration, icons_ before the
  // hud_ that points into it. The window goes last because its destructor deletes the GL context
  // and clears the function table.
  hud_.reset();
  scene_.reset();
  imgui_.reset();
  window_.reset();
}

const SceneDrawStats& WindowBackend::drawStats() const { return scene_->stats(); }

bool WindowBackend::hudFontLoaded() const { return imgui_->fontLoaded(); }

double WindowBackend::BeginFrame() {
  double seconds =
      options_.fixedStep
          ? 1.0 / 60.0
          : limiter_.Wait(engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60);
  // Read after the wait: at a cap of 60, a frame with 4 ms of work would otherwise measure about
  // 16.7 ms.
  frameStart_ = SDL_GetPerformanceCounter();
  return seconds;
}

engine::Vector2 WindowBackend::ToScreen(float x, float y) const {
  // Window points, origin top left, to the engine's pixels, origin bottom left (pixel centres).
  float ppp = window_->pixelsPerPoint();
  // With 2 pixels per point and a surface 1920 pixels high, the top left point (0, 0) becomes (1,
  // 1919).
  return {(x + 0.5f) * ppp, static_cast<float>(window_->drawableHeight()) - (y + 0.5f) * ppp};
}

void WindowBackend::DetachInput(std::function<void(engine::KeyCode)> onKey) {
  detached_ = true;
  onKey_ = std::move(onKey);
}

void WindowBackend::HandleDetached(const SDL_Event& e) {
  if (devPanel_.open) imgui_->ProcessEvent(e);
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) quit_ = true;
  if (e.type == SDL_MOUSEMOTION) mousePoints_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
  // Dropping repeats keeps a held F1 from flipping the panel open and shut.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return;
  const engine::KeyCode key = KeyFromSdl(e.key.keysym.sym);
  if (key == engine::KeyCode::F1) devPanel_.open = !devPanel_.open;
  if (onKey_ && key != engine::KeyCode::None) onKey_(key);
}

void WindowBackend::Handle(const SDL_Event& e) {
  if (detached_) return HandleDetached(e);
  // The order of the tests matters: ImGui sees events only while the panel is open, and it has
  // processed this one before being asked whether it wants the mouse.
  bool panelHasPointer = devPanel_.open && imgui_->ProcessEvent(e) && imgui_->wantsMouse();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::InputEvents::FocusLost();
      break;
    case SDL_MOUSEMOTION:
      mousePoints_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
      engine::InputEvents::PointerMoved(ToScreen(mousePoints_.x, mousePoints_.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      mousePoints_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      engine::Vector2 at = ToScreen(mousePoints_.x, mousePoints_.y);
      // Releases reach the game even over the panel; otherwise a press begun on the field and let
      // go over the panel would stay held.
      if (e.type == SDL_MOUSEBUTTONUP)
        engine::InputEvents::PointerUp(at, button);
      else if (!panelHasPointer)
        engine::InputEvents::PointerDown(at, button);
      break;
    }
    // SDL turns the first finger into mouse events itself, so fingers only count here.
    case SDL_FINGERDOWN:
      engine::InputEvents::SetTouchCount(++touches_);
      break;
    case SDL_FINGERUP:
      // A finger lifted without a counted touch leaves the count at 0 instead of making it
      // negative.
      touches_ = touches_ > 0 ? touches_ - 1 : 0;
      engine::InputEvents::SetTouchCount(touches_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      engine::KeyCode key = KeyFromSdl(e.key.keysym.sym);
      if (key == engine::KeyCode::None) break;
      if (e.type == SDL_KEYDOWN) {
        if (key == engine::KeyCode::F1) devPanel_.open = !devPanel_.open;
        engine::InputEvents::KeyDown(key);
      } else {
        engine::InputEvents::KeyUp(key);
      }
      break;
    }
    default:
      break;
  }
}

void WindowBackend::PollInput() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  // Events are still drained above while detached, but the input script is not polled and the
  // cursor is left as it is.
  if (detached_) return;
  script_.Poll();
  engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
  SDL_ShowCursor(engine::Input::cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

void WindowBackend::Draw(engine::Scene& scene) {
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  scene_->Render(scene, engine::Camera::main(), w, h);
  // ImGui needs its frame started before anything asks for a draw list. The HUD goes into the
  // background list, which ImGui draws beneath its windows, so the developer panel appears on top.
  imgui_->NewFrame(mousePoints_);
  hud_->Draw(scene, *ImGui::GetBackgroundDrawList(), static_cast<float>(h), window_->pixelsPerPoint());
  devPanel_.Draw(scene, lastFrameMs_, scene_->stats());
  imgui_->Render();
  // Read after imgui_->Render, so the picture includes the HUD and an open panel. One request
  // yields one capture, which stays until the next replaces it.
  if (captureNext_) {
    captured_ = window_->ReadPixels();
    captureNext_ = false;
  }
}

void WindowBackend::EndFrame() {
  window_->Swap();
  uint64_t end = SDL_GetPerformanceCounter();
  // Ticks to milliseconds: 4,000,000 ticks at 1,000,000,000 a second are 4 ms. The end is read
  // after Swap, so time spent blocked there counts too.
  lastFrameMs_ =
      static_cast<double>(end - frameStart_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  totalFrameMs_ += lastFrameMs_;
  ++frames_;
}

}  // namespace platform
