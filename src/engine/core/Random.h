#pragma once
#include <cstdint>

namespace engine {

// The one engine-wide generator. Its own algorithm (xoshiro128**) and its own
// mapping to ranges, so a seed replays the same sequence on every machine.
class Random {
 public:
  static void InitState(uint64_t seed);
  // a .. b-1; returns a when b <= a.
  static int Range(int a, int b);
  // a .. b, both ends included.
  static float Range(float a, float b);
  // 0 .. 1, both ends included.
  static float value();
  static uint32_t NextUInt();

  // The seed of the last InitState, and whether any number was drawn since: a recording
  // can then name the seed a battle started from instead of the generator's whole state.
  static uint64_t seed() { return seed_; }
  static bool drawnSinceSeed() { return drawn_; }

 private:
  static uint32_t s_[4];
  static inline uint64_t seed_ = 0;
  static inline bool drawn_ = false;
};

}  // namespace engine
