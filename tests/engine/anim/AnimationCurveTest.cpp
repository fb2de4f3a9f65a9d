#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

namespace {

TEST(AnimationCurveTest, IsExactAtKeysAndHeldBeyondTheEnds) {
  const AnimationCurve curves[] = {
      AnimationCurve::Linear(0.0f, 2.0f, 4.0f, -6.0f),
      AnimationCurve::EaseInOut(1.0f, 0.0f, 2.0f, 1.0f),
      AnimationCurve({Keyframe(0.0f, 0.0f), Keyframe(0.3f, 0.7f), Keyframe(0.5f, 0.2f), Keyframe(2.0f, 5.0f)}),
      AnimationCurve({Keyframe(0.0f, 1.0f, 0.0f, 9.0f), Keyframe(1.0f, 3.0f, -4.0f, 2.0f), Keyframe(1.5f, 0.5f)}),
  };
  for (const AnimationCurve& c : curves) {
    for (const Keyframe& k : c.keys()) EXPECT_EQ(c.Evaluate(k.time), k.value) << "key at " << k.time;
    const Keyframe& first = c.keys().front();
    const Keyframe& last = c.keys().back();
    EXPECT_EQ(c.Evaluate(first.time - 10.0f), first.value);
    EXPECT_EQ(c.Evaluate(last.time + 0.001f), last.value);
    EXPECT_EQ(c.Evaluate(last.time + 1e6f), last.value);
  }
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsBetweenKeys) {
  AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 4.0f, -6.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(3.0f), -4.0f);

  // Flat ends: the smoothstep 3s^2 - 2s^3.
  AnimationCurve ease = AnimationCurve::EaseInOut(1.0f, 0.0f, 2.0f, 10.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(1.25f), 1.5625f);
  EXPECT_FLOAT_EQ(ease.Evaluate(1.5f), 5.0f);

  // Explicit tangents shape the segment: h10 and h11 weight them by the segment's span.
  AnimationCurve tangents({Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(2.0f, 0.0f, 2.0f, 0.0f)});
  // s = 0.5: h10 = 0.125, h11 = -0.125, span 2 -> 0.125*2*2 - 0.125*2*2 = 0
  EXPECT_NEAR(tangents.Evaluate(1.0f), 0.0f, 1e-6f);
  // s = 0.25: h10 = 0.140625, h11 = -0.046875 -> (0.140625 - 0.046875) * 4 = 0.375
  EXPECT_FLOAT_EQ(tangents.Evaluate(0.5f), 0.375f);

  // An infinite tangent steps.
  AnimationCurve step({Keyframe(0.0f, 1.0f, 0.0f, HUGE_VALF), Keyframe(1.0f, 5.0f, HUGE_VALF, 0.0f)});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, SmoothKeysPassThroughWithoutOvershooting) {
  // A middle key on a slope takes the chord through its neighbours; peaks and the ends stay flat.
  AnimationCurve rise({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(2.0f, 2.0f)});
  EXPECT_FLOAT_EQ(rise[1].outTangent, 1.0f);
  EXPECT_EQ(rise[0].outTangent, 0.0f);
  AnimationCurve peak({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(2.0f, 0.0f)});
  EXPECT_EQ(peak[1].inTangent, 0.0f);
  // A sharp climb next to a shallow one must not bulge past the keys.
  AnimationCurve climb({Keyframe(0.0f, 0.0f), Keyframe(0.1f, 1.0f), Keyframe(3.0f, 1.05f)});
  for (float t = 0.0f; t <= 3.0f; t += 0.01f) {
    float v = climb.Evaluate(t);
    EXPECT_GE(v, -1e-6f) << t;
    EXPECT_LE(v, 1.05f + 1e-6f) << t;
    EXPECT_LE(peak.Evaluate(t), 1.0f + 1e-6f) << t;
  }
}

TEST(AnimationCurveTest, ChangedKeysKeepTheCurveSortedAndSmooth) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(2.0f, 4.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(c.AddKey(1.0f, 1.0f), 1);
  EXPECT_EQ(c.AddKey(1.0f, 9.0f), -1);  // a key already sits there
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[1].outTangent, 2.0f);

  c.SetKeyValue(1, 5.0f);  // now a peak between 0 and 4, so it flattens
  EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(c[1].outTangent, 0.0f);
  EXPECT_EQ(c.MoveKey(0, Keyframe(1.0f, 0.0f)), -1);  // would land on another key
  int moved = c.MoveKey(0, Keyframe(3.0f, 1.0f));
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(c[0].time, 1.0f);
  EXPECT_EQ(c.Evaluate(3.0f), 1.0f);
  EXPECT_EQ(c.Evaluate(2.0f), 4.0f);
  c.RemoveKey(1);
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

}  // namespace
