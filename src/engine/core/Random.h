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

 private:
  static uint32_t s_[4];
};

}  // namespace engine
