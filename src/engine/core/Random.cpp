/*
 * Holds the shared generator state: InitState spreads a 64-bit seed over its four words, and the
 * range and float methods all draw through NextUInt.
 */
#include "engine/core/Random.h"

namespace engine {

uint32_t Random::s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

static uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Random::InitState(uint64_t seed) {
  seed_ = seed;
  drawn_ = false;
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero under the shifts and xors and yield only zeros.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
  drawn_ = true;
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  // An empty range returns without drawing, so it does not advance the sequence.
  if (b <= a) return a;
  // Widened first, as b - a can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Lemire's multiply-shift; the tiny bias is irrelevant at game ranges, and it is exact across machines.
  uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  // r lies in 0..span-1: with a span of 6, a draw of 0x80000000 gives 3.
  return static_cast<int>(a + static_cast<int64_t>(r));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
