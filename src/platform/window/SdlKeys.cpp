/*
 * Translates SDL key codes into the engine's KeyCode: letters, digits and function keys are
 * computed from their ranges, the rest go through a switch, and no state is kept.
 */
#include "platform/window/SdlKeys.h"

#include <SDL.h>

namespace platform {

engine::KeyCode KeyFromSdl(int k) {
  using engine::KeyCode;
  // Printable keys share their character codes with ours.
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
  // Carries over the offset within the row: SDLK_F3 is SDLK_F1 + 2 and becomes KeyCode::F1 + 2, so
  // the engine's F1 to F12 must stay consecutive.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    // The keypad's Enter shares Return's code, so callers cannot tell the two apart.
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return KeyCode::None;
  }
}

}  // namespace platform
