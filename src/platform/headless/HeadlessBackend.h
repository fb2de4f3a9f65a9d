#pragma once
#include "engine/core/Application.h"

namespace platform {

// No window, no drawing: every frame lasts exactly 1/60 s, so a run with the same
// seed and the same input replays exactly.
class HeadlessBackend : public engine::Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  double BeginFrame() override { return kFrameSeconds; }
};

}  // namespace platform
