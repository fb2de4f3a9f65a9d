#pragma once

namespace game {

// Decides whether a press belongs to the HUD rather than the field: HUD elements tagged
// "IgnoreUI" block world presses and panning; every other UI element lets them through.
class UIHitFilter {
 public:
  static constexpr const char* kBlockingTag = "IgnoreUI";

  // True when at least one UI element tagged "IgnoreUI" lies under the pointer.
  static bool IsMouseOverUIWithIgnores();
};

}  // namespace game
