/*
 * Stores keys sorted by time and interpolates between them with cubic Hermite segments. Each edit
 * recomputes the automatic tangents, and those that can change a key's time sort first, because
 * both the tangents and Evaluate rely on neighbours being adjacent in time. Evaluate then only
 * reads, so its cost is one binary search and a polynomial.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  Sort();
  UpdateAutoTangents();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two keys at the same time would divide by zero, so the slope falls back to flat.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value, 0, 0), Keyframe(t1, value, 0, 0)});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The segment [a, b) holding t: the first key after t is b.
  auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                [](float time, const Keyframe& k) { return time < k.time; });
  // The end checks above leave t strictly between the first and last key, so the search finds a
  // key that has another before it.
  const Keyframe& b = *after;
  const Keyframe& a = *(after - 1);
  float span = b.time - a.time;
  // An infinite tangent is a step: hold the left key's value.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per second while s runs from 0 to 1, hence the factor span. For
  // EaseInOut(0, 0, 2, 10) at t = 0.5, s is 0.25, h01 is 0.15625 and the result is 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::IndexOfTime(float time) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].time == time) return static_cast<int>(i);
  return -1;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
  // Times are compared exactly; refusing a duplicate keeps the new key from forming a segment of
  // zero length.
  if (IndexOfTime(key.time) >= 0) return -1;
  keys_.push_back(key);
  Sort();
  UpdateAutoTangents();
  return IndexOfTime(key.time);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  assert(index >= 0 && index < length());
  int clash = IndexOfTime(key.time);
  // A clash with the key itself is allowed, so a key can be replaced without changing its time.
  if (clash >= 0 && clash != index) return -1;
  keys_[static_cast<size_t>(index)] = key;
  Sort();
  UpdateAutoTangents();
  // Sorting may have moved the key, so its index is looked up again.
  return IndexOfTime(key.time);
}

void AnimationCurve::SetKeyValue(int index, float value) {
  assert(index >= 0 && index < length());
  keys_[static_cast<size_t>(index)].value = value;
  UpdateAutoTangents();
}

void AnimationCurve::RemoveKey(int index) {
  assert(index >= 0 && index < length());
  keys_.erase(keys_.begin() + index);
  UpdateAutoTangents();
}

void AnimationCurve::Sort() {
  // Stable, so keys with equal times keep the order they were given in.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::UpdateAutoTangents() {
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    Keyframe& k = keys_[i];
    if (!k.autoTangents) continue;
    float slope = 0.0f;
    if (i > 0 && i + 1 < n) {
      const Keyframe& prev = keys_[i - 1];
      const Keyframe& next = keys_[i + 1];
      // A product of zero counts too: a key level with either neighbour gets a flat tangent.
      bool peakOrDip = (k.value - prev.value) * (next.value - k.value) <= 0.0f;
      if (!peakOrDip) {
        slope = (next.value - prev.value) / (next.time - prev.time);
        // Keep the segments monotonic: a slope steeper than three times a neighbouring
        // chord overshoots (the usual Hermite limit).
        float left = (k.value - prev.value) / (k.time - prev.time);
        float right = (next.value - k.value) / (next.time - k.time);
        // For values 0, 1 and 10 at times 0, 1 and 2, the middle slope starts at 5, the chords are
        // 1 and 9, and the limit of 3 wins.
        float limit = 3.0f * std::min(std::abs(left), std::abs(right));
        slope = std::clamp(slope, -limit, limit);
      }
    }
    k.inTangent = k.outTangent = slope;
  }
}

}  // namespace engine
