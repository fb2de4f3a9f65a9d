#pragma once
#include "engine/input/KeyCode.h"

namespace platform {

// The engine's key for an SDL key code; KeyCode::None for keys the game has no name for.
engine::KeyCode KeyFromSdl(int sdlKeycode);

}  // namespace platform
