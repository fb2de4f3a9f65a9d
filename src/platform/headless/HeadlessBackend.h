#pragma once
#include <utility>

#include "engine/core/Application.h"
#include "engine/input/InputScript.h"

namespace platform {

// No window, no drawing: every frame lasts exactly 1/60 s, so a run with the same
// seed and the same input replays exactly. Input comes from an input script.
class HeadlessBackend : public engine::Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  double BeginFrame() override { return kFrameSeconds; }
  void PollInput() override { script_.Poll(); }

  void Play(engine::InputScript script) { script_ = std::move(script); }
  engine::InputScript& inputScript() { return script_; }

 private:
  engine::InputScript script_;
};

}  // namespace platform
