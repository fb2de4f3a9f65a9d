/*
 * Advances the shared clock state once per frame.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {

Time::State Time::s_;

void Time::setTimeScale(float scale) {
  assert(scale >= 0.0f);
  s_.timeScale = std::max(0.0f, scale);
}

void Time::setFixedDeltaTime(float step) { s_.fixedDeltaTime = std::max(0.0f, step); }

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta = std::max(0.0f, unscaledDelta);
  s_.unscaledDeltaTime = unscaledDelta;
  // Only game time is capped and scaled: a 0.5 s frame at scale 2 with the cap at 1/3 gives about
  // 0.667, while unscaledTime grows by 0.5.
  s_.deltaTime = std::min(unscaledDelta, s_.maximumDeltaTime) * s_.timeScale;
  s_.unscaledTime += unscaledDelta;
  s_.realtime += unscaledDelta;
  s_.time += s_.deltaTime;
  ++s_.frameCount;
}

void Time::Reset() { s_ = State{}; }

}  // namespace engine
