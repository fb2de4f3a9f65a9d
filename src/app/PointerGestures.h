#pragma once
#include <cstdint>
#include <optional>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class InputScript;
}  // namespace engine

namespace app::pointer {

// What the scripted players of a headless battle share: where a press would land, and the
// gestures themselves, queued as pointer input from the next frame on.

// No UI element at all under this screen point.
bool NoUiAt(engine::Vector2 p);
// Inside the screen, clear of its outermost pixels.
bool OnScreen(engine::Vector2 p);
// The object whose collider a press at this screen point lands on, as a world button sees it.
engine::GameObject* HitAt(engine::Vector2 p);
// The middle of a shown HUD element, when a tap there would reach the element itself.
std::optional<engine::Vector2> HudTapPoint(engine::GameObject* element);
// A point on this screen row to start a pan from: bare ground first, then a trench or a
// tower (whose hold the pan cancels at once), never an order button, which acts on the press.
std::optional<engine::Vector2> GroundPoint(float screenY);

// Each returns the first frame at which the pointer is free again; `frame` is the current one.
int64_t Tap(engine::InputScript& input, int64_t frame, engine::Vector2 point, int settleFrames = 1);
int64_t Drag(engine::InputScript& input, int64_t frame, engine::Vector2 from, engine::Vector2 to, int steps);

}  // namespace app::pointer
