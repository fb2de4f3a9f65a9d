#pragma once
#include <cstddef>
#include <cstdint>

#include "app/ReplayFile.h"
#include "engine/core/Application.h"

namespace app {

// Plays a replay into the loop: each frame lasts what it lasted when recorded, the recorded
// input arrives at its frame, the screen takes the recorded sizes and the developer panel's
// time scale is set where it was. With a window it also draws, `speed` frames per drawn
// frame; without one nothing waits, so a replay runs as fast as a headless battle.
class ReplayBackend : public engine::Backend {
 public:
  explicit ReplayBackend(const Replay& replay, engine::Backend* window = nullptr);

  double BeginFrame() override;
  void PollInput() override;
  void Draw(engine::Scene& scene) override;
  void EndFrame() override;
  bool QuitRequested() const override { return window_ && window_->QuitRequested(); }

  // 1, 2 or 4 game frames per drawn frame.
  void SetSpeed(int speed) { speed_ = speed < 1 ? 1 : speed; }
  int speed() const { return speed_; }

 private:
  bool DrawsThisFrame() const { return frame_ % speed_ == 0; }

  const Replay& replay_;
  engine::Backend* window_;
  int speed_ = 1;
  int64_t frame_ = 0;
  size_t first_ = 0, end_ = 0;  // the steps of this frame
  int sixtieths_ = 1;
  bool windowFrameOpen_ = false;
};

}  // namespace app
