/*
 * Checks the shape tests against answers found in another way: dense sampling for the distance
 * from segment to box, Bullet for turned boxes, worked cases for spheres and capsules, and the
 * full tests for the quick aligned ones. The random tests seed the generator first, so a failing
 * index comes up again on the next run. Pairs too close to call are skipped, and the counts at the
 * end of those tests make sure that enough were really compared.
 */
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Geometry.h"

using namespace engine;

namespace {

float R(float a, float b) { return Random::Range(a, b); }
Quaternion RandomRotation() { return Euler(R(0, 360), R(0, 360), R(0, 360)); }

TEST(GeometryTest, SegmentBoxDistanceMatchesDenseSampling) {
  Random::InitState(11);
  for (int i = 0; i < 800; ++i) {
    Vector3 h(R(0.1f, 2), R(0.1f, 2), R(0.1f, 2));
    Vector3 a(R(-4, 4), R(-4, 4), R(-4, 4)), b(R(-4, 4), R(-4, 4), R(-4, 4));
    // A segment of no length has no direction, so this covers the case where dividing by its
    // length would fail.
    if (i % 5 == 0) b = a;  // a point
    float exact = std::sqrt(SegmentBoxDistanceSq(a, b, h));
    float sampled = INFINITY;
    for (int k = 0; k <= 3000; ++k) {
      Vector3 p = a + (b - a) * (k / 3000.0f);
      // Holds how far p lies outside the box on each axis, with 0 where it is within. For h = (1,
      // 1, 1) and p = (2, 0.5, 1.5) it is (1, 0, 0.5), a distance of about 1.118.
      Vector3 e = glm::max(glm::abs(p) - h, Vector3(0.0f));
      sampled = std::min(sampled, glm::length(e));
    }
    // Samples can only miss the nearest point, so the exact distance may not exceed the sampled
    // one beyond rounding. The other way gets more room: a segment of at most 13.9 has samples
    // under 0.005 apart.
    ASSERT_LE(exact, sampled + 1e-4f) << i;
    ASSERT_NEAR(exact, sampled, 5e-3f) << i;
  }
}

// Bullet's GJK on the boxes' corner points; away from touching by a hair both must agree.
TEST(GeometryTest, BoxSeparatingAxesAgreeWithBulletsGjk) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  struct Touching : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
      // Bullet's distance is negative where shapes overlap, so a reported point that still has a
      // gap doesn't count as touching.
      hit |= p.getDistance() <= 0.0f;
      return 0;
    }
  };
  auto place = [](btCollisionObject& o, const OrientedBox& b) {
    glm::quat q = glm::quat_cast(b.axes);
    // Bullet's quaternion takes w last, whereas the Quaternion built from four numbers further
    // down takes it first.
    o.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(b.center.x, b.center.y, b.center.z)));
  };
  Random::InitState(5);
  int compared = 0, touching = 0;
  for (int i = 0; i < 3000; ++i) {
    OrientedBox a = OrientedBox::From(Vector3(0), Vector3(R(0.2f, 2), R(0.2f, 2), R(0.2f, 2)), RandomRotation());
    OrientedBox b = OrientedBox::From(Vector3(R(-3, 3), R(-3, 3), R(-3, 3)), Vector3(R(0.2f, 2), R(0.2f, 2), R(0.2f, 2)),
                                      i % 7 == 0 ? Identity() : RandomRotation());
    OrientedBox smaller = b, larger = b;
    smaller.halfExtents -= Vector3(0.01f);
    larger.halfExtents += Vector3(0.01f);
    bool mine = BoxesIntersect(a, b);
    // If 0.01 more or less on b changes the answer, rounding could tip either method, so the pair
    // is left out.
    if (BoxesIntersect(a, smaller) != BoxesIntersect(a, larger)) continue;  // too close to call
    btConvexHullShape sa, sb;
    for (int k = 0; k < 8; ++k) {
      // The three low bits of k choose the signs of a corner: k = 5 gives (1, -1, 1).
      Vector3 s((k & 1) ? 1 : -1, (k & 2) ? 1 : -1, (k & 4) ? 1 : -1);
      Vector3 pa = s * a.halfExtents, pb = s * b.halfExtents;
      // Passing false puts off the update of the hull's bounds, so it has to be done once after
      // the last corner.
      sa.addPoint(btVector3(pa.x, pa.y, pa.z), false);
      sb.addPoint(btVector3(pb.x, pb.y, pb.z), false);
    }
    sa.recalcLocalAabb();
    sb.recalcLocalAabb();
    // Bullet pads shapes by a margin, which would make near pairs touch that the exact test calls
    // apart.
    sa.setMargin(0.0f);
    sb.setMargin(0.0f);
    btCollisionObject oa, ob;
    oa.setCollisionShape(&sa);
    ob.setCollisionShape(&sb);
    place(oa, a);
    place(ob, b);
    Touching result;
    world.contactPairTest(&oa, &ob, result);
    ASSERT_EQ(mine, result.hit) << i << " a " << a.halfExtents.x << "," << a.halfExtents.y << "," << a.halfExtents.z
                                << " b " << b.center.x << "," << b.center.y << "," << b.center.z << " he "
                                << b.halfExtents.x << "," << b.halfExtents.y << "," << b.halfExtents.z;
    ++compared;
    touching += mine;
  }
  // The two limits on touching require more than 500 pairs of either answer, so a test that gave
  // one constant result couldn't pass.
  EXPECT_GT(compared, 2500);
  EXPECT_GT(touching, 500);
  EXPECT_LT(touching, compared - 500);
}

TEST(GeometryTest, SphereAndCapsuleAgainstABoxUseTheirTrueDistance) {
  OrientedBox q = OrientedBox::From(Vector3(0), Vector3(1, 1, 1), Euler(0, 45, 0));
  struct Case {
    Vector3 center;
    float radius;
    bool touches;
  } cases[] = {
      {{1.7f, 0, 0}, 0.3f, true},    // the corner at 1.414 is 0.29 away
      {{1.8f, 0, 0}, 0.3f, false},
      {{0, 1.29f, 0}, 0.3f, true},   // above the top face
      {{0, 1.31f, 0}, 0.3f, false},
  };
  for (const Case& c : cases) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    // The centre is kept in box.center for spheres and capsules as well.
    s.box.center = c.center;
    s.radius = c.radius;
    EXPECT_EQ(Intersects(q, s), c.touches) << c.center.x << "," << c.center.y;
    // The same sphere stretched into a capsule along z keeps its answer at z = 0.
    s.kind = ShapeKind::Capsule;
    // With a zero segment both ends of the capsule fall on the centre, which makes it the same
    // sphere.
    s.segment = Vector3(0, 0, 0.0f);
    EXPECT_EQ(Intersects(q, s), c.touches);
  }
  WorldShape rod;
  rod.kind = ShapeKind::Capsule;
  rod.box.center = Vector3(0, 0, 3);
  rod.segment = Vector3(0, 0, 1.5f);  // ends at z = 1.5, 0.086 short of the vertical edge at 1.414
  rod.radius = 0.08f;
  EXPECT_FALSE(Intersects(q, rod));
  rod.radius = 0.09f;
  EXPECT_TRUE(Intersects(q, rod));
}

}  // namespace

namespace {

// The quick answers for boxes facing up or down the field must never contradict the full
// tests: random pairs, many of them within a hair of touching.
TEST(GeometryTest, QuickTestsForAlignedShapesNeverContradictTheFullTests) {
  Random::InitState(5);
  int decided = 0, nearTouching = 0;
  for (int i = 0; i < 20000; ++i) {
    // A half turn about y maps the box's axes onto themselves, so the shape still counts as
    // aligned although two axes point the other way.
    const Quaternion facing = i % 2 ? Euler(0, 180, 0) : Quaternion(1, 0, 0, 0);
    const OrientedBox q = OrientedBox::From({R(-1, 1), R(-1, 1), R(-1, 1)}, {R(0.2f, 2), R(0.2f, 2), R(0.2f, 2)}, facing);
    ASSERT_TRUE(IsAxisAligned(q));
    WorldShape s;
    const bool box = i % 3 != 0;
    if (box) {
      s.kind = ShapeKind::Box;
      s.box = OrientedBox::From({}, {R(0.1f, 1), R(0.1f, 1), R(0.1f, 1)}, i % 4 ? Quaternion(1, 0, 0, 0) : Euler(0, 180, 0));
    } else {
      s.kind = ShapeKind::Capsule;
      s.radius = R(0.1f, 0.6f);
      s.segment = {0, R(0.0f, 1.0f), 0};
    }
    // Touching along a random axis, then nudged in or out by a little or a lot.
    const int axis = i % 3;
    // The centre distance on each axis at which the two just touch. For an upright capsule it
    // takes the radius sideways, and the radius plus half the core line in height.
    Vector3 reach = q.halfExtents + (box ? s.box.halfExtents : Vector3(s.radius, s.radius + s.segment.y, s.radius));
    Vector3 c = q.center + Vector3(R(-0.5f, 0.5f), R(-0.5f, 0.5f), R(-0.5f, 0.5f)) * reach;
    const float nudge = (i % 5 == 0 ? R(-1e-4f, 1e-4f) : R(-0.5f, 0.5f));
    // A negative nudge makes the shapes overlap on this axis and a positive one leaves a gap.
    // Every fifth pair stays within 0.0001 of touching.
    c[axis] = q.center[axis] + (i % 2 ? 1.0f : -1.0f) * (reach[axis] + nudge);
    s.box.center = c;
    // The quick tests have three answers: 1 for touching, 0 for apart and a negative number for
    // undecided, which isn't an error but hands the pair to the full test.
    const int quick = box ? AlignedBoxesIntersect(q, s.box) : AlignedBoxUprightCapsuleIntersect(q, s);
    if (quick < 0) {
      ++nearTouching;
      continue;
    }
    ++decided;
    ASSERT_EQ(quick == 1, Intersects(q, s)) << i;
  }
  // Without this limit, quick tests that answered undecided for every pair would pass.
  EXPECT_GT(decided, 15000);
  EXPECT_GT(nearTouching, 100) << "the pairs within a hair are left to the full test";
  WorldShape leaning;
  leaning.kind = ShapeKind::Capsule;
  leaning.segment = {0.3f, 0.5f, 0};
  EXPECT_FALSE(IsUpright(leaning));
  EXPECT_FALSE(IsAxisAligned(OrientedBox::From({}, Vector3(1), Euler(0, 30, 0))));
}

}  // namespace
