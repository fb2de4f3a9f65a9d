#pragma once
#include <SDL.h>

#include "engine/math/Math.h"

namespace testing_support {

// Pushes a left-button mouse event at engine pixels (origin bottom left) into SDL's queue, as a
// real mouse over a window of the given height would.
inline void PushSdlMouse(int windowHeight, Uint32 type, engine::Vector2 at) {
  SDL_Event e{};
  e.type = type;
  const int x = static_cast<int>(at.x), y = windowHeight - 1 - static_cast<int>(at.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

}  // namespace testing_support
