#pragma once
#include <array>
#include <optional>

#include "engine/services/HapticsBackend.h"

namespace engine {

// Buzzes nothing and remembers what it was asked to play: the backend when no
// gamepad is present, and the one tests read. Counts, not a history, so a long
// run does not grow it.
class RecordingHaptics : public HapticsBackend {
 public:
  void Play(HapticType type) override {
    ++counts_[static_cast<int>(type)];
    last_ = type;
  }
  int Count(HapticType type) const { return counts_[static_cast<int>(type)]; }
  std::optional<HapticType> Last() const { return last_; }

 private:
  std::array<int, 2> counts_{};
  std::optional<HapticType> last_;
};

}  // namespace engine
