/*
 * Carries the window's size, position and fullscreen state between runs through PlayerPrefs.
 * Remember writes the keys and Restore reads them back through Read, which takes a value only
 * within its range.
 */
#include "app/WindowPlacement.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/window/SdlWindow.h"

namespace app {

using engine::PlayerPrefs;

namespace {
constexpr int kSmallest = 200, kLargest = 16384;

bool Read(const char* key, int lo, int hi, int& value) {
  if (!PlayerPrefs::HasKey(key)) return false;
  // The fallback is one below the range, 199 for a width, so it can never pass for a stored value.
  const int v = PlayerPrefs::GetInt(key, lo - 1);
  if (v < lo || v > hi) {
    engine::Log::Warning(fmt::format("the stored {} ({}) is outside {}..{}; not used", key, v, lo, hi));
    return false;
  }
  value = v;
  return true;
}
}  // namespace

void WindowPlacement::Restore(platform::WindowOptions& o, bool sizeGiven, bool fullscreenGiven) {
  int w = 0, h = 0, x = 0, y = 0, full = 0;
  // Width and height count only as a pair, and the position only after both; a size from the
  // command line therefore leaves the stored position unused too.
  if (!sizeGiven && Read("windowWidth", kSmallest, kLargest, w) && Read("windowHeight", kSmallest, kLargest, h)) {
    o.width = w;
    o.height = h;
    if (Read("windowX", -kLargest, kLargest, x) && Read("windowY", -kLargest, kLargest, y)) {
      o.x = x;
      o.y = y;
    }
  }
  if (!fullscreenGiven && Read("windowFullscreen", 0, 1, full)) o.fullscreen = full == 1;
}

void WindowPlacement::Remember(const platform::SdlWindow& window) {
  const platform::SdlWindow::Placement p = window.placement();
  PlayerPrefs::SetInt("windowFullscreen", p.fullscreen ? 1 : 0);
  // A size under 200 would be refused by Restore, so the last good one is kept.
  if (p.fullscreen || p.width < kSmallest || p.height < kSmallest) return;
  PlayerPrefs::SetInt("windowWidth", p.width);
  PlayerPrefs::SetInt("windowHeight", p.height);
  PlayerPrefs::SetInt("windowX", p.x);
  PlayerPrefs::SetInt("windowY", p.y);
}

}  // namespace app
