#pragma once

namespace platform {
struct WindowOptions;
class SdlWindow;
}  // namespace platform

namespace app {

// Where the player left the window: size, position and fullscreen, kept in the store
// ("windowWidth", "windowHeight", "windowX", "windowY", "windowFullscreen") from one run to
// the next. What the command line gives wins over what was stored.
class WindowPlacement {
 public:
  // Fills in what was stored and not given on the command line. A stored value out of
  // any sensible range is left out, with a message.
  static void Restore(platform::WindowOptions& options, bool sizeGiven, bool fullscreenGiven);
  // Keeps the window's place for the next run. While fullscreen only that is kept, so
  // the windowed size and place survive it.
  static void Remember(const platform::SdlWindow& window);
};

}  // namespace app
