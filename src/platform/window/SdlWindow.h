#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

// No display, or no OpenGL 3.3 context on it.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  int width = 540;  // portrait, like the phones the layouts were made for
  int height = 960;
  bool fullscreen = false;
  int x = -1, y = -1;  // the top left corner in screen points; -1 centres the window
  bool resizable = true;
  bool vsync = true;
  // Refuse SDL's offscreen and dummy drivers unless SDL_VIDEODRIVER asks for one: SDL
  // falls back to them by itself when there is no display, and a window nobody can see
  // is no use to a player.
  bool requireDisplay = false;
  std::string title = "Bulwark";
};

// An SDL window with an OpenGL 3.3 core context, current on this thread, and the GL
// function table loaded. One at a time per process.
class SdlWindow {
 public:
  explicit SdlWindow(const WindowOptions& options);  // throws WindowError
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  void* glContext() const { return context_; }
  // The drawing surface in pixels, and pixels per window point (above 1 on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  float pixelsPerPoint() const;
  // Where the window is and how big, in screen points (the size of the window, not the screen,
  // while fullscreen), and whether it fills the screen.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
  };
  Placement placement() const;
  void SetTitle(const std::string& title);
  // What the GL driver calls itself ("llvmpipe ...").
  std::string rendererName() const;

  // RGBA rows top first, of what has been drawn this frame (read it before Swap: the
  // offscreen driver has a single buffer).
  std::vector<uint8_t> ReadPixels() const;
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace platform
