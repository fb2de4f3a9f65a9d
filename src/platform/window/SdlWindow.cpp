/*
 * Opens an SDL window with an OpenGL context, fills the process-wide function table Gl() through
 * it, and answers questions about size, placement and pixels. The constructor acquires the video
 * subsystem, the window, the context and the table in that order. A failure releases what was
 * already acquired before throwing, because the destructor does not run for an object whose
 * constructor threw.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "platform/gl/GlApi.h"

namespace platform {

namespace {
void* Proc(const char* name) { return SDL_GL_GetProcAddress(name); }

// Once loaded, the GL driver stays for the life of the process: a window opened again
// (tests, screenshots) then skips reloading it, and what the driver keeps for itself
// stays attributable to a named library in leak reports.
int PinDriver(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  // Returning 0 moves the walk on to the next library; any other value would end it.
  if (!name || !*name) return 0;
  for (const char* part : {"mesa", "gallium", "_dri", "EGL", "GLX", "LLVM", "glapi", "libGL"}) {
    if (std::strstr(name, part)) {
      // RTLD_NOLOAD loads nothing new, it only finds a library already in memory; RTLD_NODELETE
      // then keeps it mapped when its last user closes it.
      dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
      break;
    }
  }
  return 0;
}
}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
  // SDL complains on every start without it; a private directory of our own is enough.
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // see the rumble haptics: kills need no handling
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("no display: ") + SDL_GetError());
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // An empty SDL_VIDEODRIVER counts as unset, so only a non-empty value lets these two drivers
  // through.
  if (options.requireDisplay && (!asked || !*asked) && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("no display can be opened (SDL found only its " + driver + " driver)");
  }
  // SDL reads these attributes while creating the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Each axis is decided by itself and any negative value centres it: x = -1 with y = 40 is
  // centred across and placed 40 points down.
  const int x = options.x >= 0 ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = options.y >= 0 ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (!window_) {
    // Copied before the clean-up, which may change the text SDL_GetError returns.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("cannot open a window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  const char* missing = nullptr;
  if (!context_ || !Gl().Load(&Proc, &missing)) {
    // Without a context Load is never called, so `missing` is read only when Load itself has
    // failed.
    std::string why = context_ ? std::string("the driver lacks ") + missing : SDL_GetError();
    if (context_) SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Gl() = GlApi{};
    throw WindowError("no OpenGL 3.3 context: " + why);
  }
  // Must follow context creation and Load, so that the driver's libraries are already in memory to
  // be listed.
  dl_iterate_phdr(&PinDriver, nullptr);
  // A driver that refuses vsync runs without it; this is not an error.
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  Gl() = GlApi{};  // nothing may call into a context that is gone
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float SdlWindow::pixelsPerPoint() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // A surface 1080 pixels wide in a window of 540 points gives 2. A width of 0 gives 1 instead of
  // a division by zero.
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

std::string SdlWindow::rendererName() const {
  const GLubyte* name = Gl().GetString(GL_RENDERER);
  // A std::string must not be built from null, so a failed query becomes an empty name.
  return name ? reinterpret_cast<const char*>(name) : "";
}

std::vector<uint8_t> SdlWindow::ReadPixels() const {
  int w = drawableWidth(), h = drawableHeight();
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4), out(flipped.size());
  Gl().Finish();
  Gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
  Gl().ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const size_t row = static_cast<size_t>(w) * 4;
  // GL delivers the bottom row first, so the rows are copied in reverse: with h = 3, output row 0
  // comes from row 2.
  for (int y = 0; y < h; ++y) std::memcpy(&out[y * row], &flipped[(h - 1 - y) * row], row);
  return out;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform

namespace platform {
void SdlWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

SdlWindow::Placement SdlWindow::placement() const {
  Placement p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  // The desktop mode's mask has several bits and includes the plain fullscreen bit, so the whole
  // mask is compared; a non-zero test would also accept plain fullscreen.
  p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  return p;
}
}  // namespace platform
