#pragma once

#include "engine/math/Math.h"

namespace game {

// Decides whether a press belongs to the HUD rather than the field: HUD elements tagged
// "IgnoreUI" block world presses and panning; every other UI element lets them through.
class UIHitFilter {
 public:
  static constexpr const char* kBlockingTag = "IgnoreUI";

  // True when at least one UI element tagged "IgnoreUI" lies under the pointer.
  static bool IsMouseOverUIWithIgnores();
  // The same test at any screen point (where the tutorial wants a press to land).
  static bool IsBlockedAt(engine::Vector2 screen);
};

}  // namespace game
