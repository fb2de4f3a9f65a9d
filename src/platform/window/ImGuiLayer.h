#pragma once
#include <string>

#include "engine/math/Math.h"

struct ImFont;
union SDL_Event;

namespace platform {

class SdlWindow;

// Dear ImGui on an SdlWindow: the context, the SDL and OpenGL3 backends and the HUD
// font. The font file is checked before loading (a missing file would trip ImGui's
// asserts); without it the built-in font is used and a warning logged.
class ImGuiLayer {
 public:
  ImGuiLayer(SdlWindow& window, const std::string& fontFile, float fontPixels);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // True when ImGui used the event (the developer panel has the pointer or keyboard).
  bool ProcessEvent(const SDL_Event& e);
  // `mousePoints` is the pointer as the last event left it, in window points: the SDL
  // backend reads SDL's mouse state of a focused window, which pushed events never move.
  void NewFrame(engine::Vector2 mousePoints);
  void Render();

  ImFont* hudFont() const { return font_; }
  bool fontLoaded() const { return fontLoaded_; }
  bool wantsMouse() const;

 private:
  ImFont* font_ = nullptr;
  bool fontLoaded_ = false;
};

}  // namespace platform
