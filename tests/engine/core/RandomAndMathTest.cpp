/*
 * Checks seeded random draws, rotation and interpolation helpers, and event listeners by the
 * values they return. The random tests set the state of the one shared generator before drawing
 * from it, so a failure repeats on the next run. Rotations are judged by where they send a vector
 * or by the angle between two of them, within a small tolerance for float rounding.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

TEST(RandomTest, IntRangeExcludesUpperBoundAndCoversRange) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  // The set must match exactly: a missing 4 would mean the range stops short, an extra 5 that its
  // upper bound leaks in.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // An empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  Random::InitState(9);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Range(-6.0f, 5.9f);
    ASSERT_GE(v, -6.0f);
    ASSERT_LE(v, 5.9f);
  }
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, SameSeedReplaysAndKnownSequenceIsStable) {
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<uint32_t> v;
    for (int i = 0; i < 5; ++i) v.push_back(Random::NextUInt());
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  // Pinned so that a change of generator, which would break recorded replays, shows up here.
  Random::InitState(1);
  std::vector<int> first;
  for (int i = 0; i < 4; ++i) first.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, (std::vector<int>{394, 331, 147, 248}));
}

TEST(MathTest, EulerRoundTripsAndFollowsTheEngineConvention) {
  EXPECT_NEAR(glm::length(Euler(0, 90, 0) * Vec3::forward - Vec3::right), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(Euler(90, 0, 0) * Vec3::forward - Vec3::down), 0.0f, 1e-5f);
  Vector3 cases[] = {{10, 20, 30}, {350, 45, 5}, {80, 270, 190}, {0, 180, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Euler(e);
    // Compares rotations instead of the three angles, because different triples can describe the
    // same rotation.
    EXPECT_LT(Angle(q, Euler(EulerAngles(q))), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(MathTest, LookRotationPointsForwardAlongDirection) {
  Vector3 dir = Normalized(Vector3(1, 0, 1));
  Quaternion q = LookRotation(dir);
  EXPECT_NEAR(glm::length(q * Vec3::forward - dir), 0.0f, 1e-5f);
  EXPECT_NEAR((q * Vec3::up).y, 1.0f, 1e-5f);
  EXPECT_NEAR(EulerAngles(q).y, 45.0f, 1e-3f);
}

TEST(MathTest, MoveTowardsLerpAndSlerp) {
  EXPECT_EQ(MoveTowards(Vector3(0), Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
  // A step of 4 towards a point 3 away stops at the point and does not overshoot.
  EXPECT_EQ(MoveTowards(Vector3(0), Vector3(0, 0, 3), 4), Vector3(0, 0, 3));
  EXPECT_EQ(Mathf::MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  Vector3 mid = Slerp(Vector3(1, 0, 0), Vector3(0, 0, 2), 0.5f);
  // Length is blended as well as direction: halfway between 1 and 2 is 1.5, and halfway through
  // the quarter turn x equals z.
  EXPECT_NEAR(glm::length(mid), 1.5f, 1e-5f);
  EXPECT_NEAR(mid.x, mid.z, 1e-5f);
}

TEST(EventTest, ListenersRunInOrderAndRemovalTakesEffect) {
  Event<int> e;
  std::vector<int> got;
  auto a = e.AddListener([&](int v) { got.push_back(v); });
  e.AddListener([&](int v) { got.push_back(v * 10); });
  e.Invoke(2);
  e.RemoveListener(a);
  e.Invoke(3);
  // The first call adds 2 and 20; with the first listener gone, the second call adds just 30.
  EXPECT_EQ(got, (std::vector<int>{2, 20, 30}));
}

}  // namespace
