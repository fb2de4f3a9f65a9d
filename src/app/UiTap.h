#pragma once
#include <optional>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace app {

// The screen point where a press lands on a UI element: the middle of its rectangle, when the
// element is shown, on screen and the one that would take the press there (nothing drawn over
// it). Empty otherwise, so a bot waits instead of pressing something else.
std::optional<engine::Vector2> TapPoint(engine::GameObject* element);

}  // namespace app
