#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per second) on each side of the key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  // Auto keys get smooth tangents recomputed whenever the curve changes;
  // keys given with explicit tangents keep them.
  bool autoTangents = false;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v), autoTangents(true) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A keyed curve evaluated with cubic Hermite segments, held at the end keys outside
// their range. Smooth keys take the slope through their neighbours, flattened at the
// ends and at a local peak or dip so the curve never overshoots its keys there.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two keys.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends, smooth in between.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  // Adds a smooth key; returns its index, or -1 when a key already sits at that time.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  // Replaces a key (time included); returns its new index, or -1 when another key has that time.
  int MoveKey(int index, const Keyframe& key);
  // Changes only the value of a key; smooth tangents follow.
  void SetKeyValue(int index, float value);
  void RemoveKey(int index);

  int length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

 private:
  void Sort();
  void UpdateAutoTangents();
  int IndexOfTime(float time) const;

  std::vector<Keyframe> keys_;
};

}  // namespace engine
