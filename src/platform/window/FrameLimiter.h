#pragma once
#include <chrono>

namespace platform {

// Holds frames to a target rate by sleeping to the next deadline: vsync does not
// throttle every driver (none of the headless ones), so the window keeps its own cap.
// A frame that overran starts a fresh schedule instead of hurrying to catch up.
class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // Sleeps until one period after the previous frame began; returns the real seconds
  // since then (the frame's length). fps <= 0 does not wait.
  double Wait(int fps);

 private:
  Clock::time_point last_{};
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace platform
