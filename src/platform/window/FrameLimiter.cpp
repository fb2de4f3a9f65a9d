/*
 * Paces frames against a running deadline, while the returned length is measured separately from
 * last_.
 */
#include "platform/window/FrameLimiter.h"

#include <thread>

namespace platform {

double FrameLimiter::Wait(int fps) {
  Clock::time_point now = Clock::now();
  if (!started_) {
    started_ = true;
    last_ = deadline_ = now;
    return 1.0 / (fps > 0 ? fps : 60);
  }
  if (fps > 0) {
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    deadline_ += period;
    // At 50 fps, a deadline missed by 5 ms stands and shortens the next wait; one missed by 25 ms
    // restarts.
    if (deadline_ < now - period) deadline_ = now;  // overran: start again from here
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    now = Clock::now();
  }
  double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return seconds;
}

}  // namespace platform
