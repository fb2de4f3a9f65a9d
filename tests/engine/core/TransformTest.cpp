/*
 * Builds small parent and child trees and checks how local and world poses follow from each other,
 * how reparenting treats them, and when a transform's change stamp rises. Poses are compared with
 * a small tolerance, while stamps are compared exactly. The stamp test runs its steps on one
 * shared tree, so their order matters: each change starts from what the one before it left. It
 * ends by destroying a transform and checking the one that takes over its number.
 */
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineFixture {};

// Compares the distance between the points, not each coordinate, and prints the first one on
// failure.
void ExpectNear(Vector3 a, Vector3 b) { EXPECT_LT(glm::length(a - b), 1e-4f) << a.x << "," << a.y << "," << a.z; }

TEST_F(TransformTest, ChildFollowsParentPoseAndConvertsPoints) {
  GameObject& p = scene().CreateGameObject("p");
  p.transform().SetPositionAndRotation(Vector3(10, 0, 0), Euler(0, 90, 0));
  p.transform().setLocalScale(Vector3(2));
  GameObject& c = scene().CreateGameObject("c", &p.transform());
  c.transform().setLocalPosition(Vector3(0, 0, 1));
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and moved
  // by 10, giving x = 12.
  ExpectNear(c.transform().position(), Vector3(12, 0, 0));
  ExpectNear(p.transform().InverseTransformPoint(Vector3(12, 0, 0)), Vector3(0, 0, 1));
  ExpectNear(c.transform().forward(), Vec3::right);
  c.transform().setPosition(Vector3(10, 4, 0));
  // The world offset from the parent is (0, 4, 0); the turn about y leaves it alone and the scale
  // of 2 halves it.
  ExpectNear(c.transform().localPosition(), Vector3(0, 2, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  GameObject& p = scene().CreateGameObject("p");
  p.transform().setPosition(Vector3(5, 0, 5));
  GameObject& a = scene().CreateGameObject("a");
  a.transform().setPosition(Vector3(1, 1, 1));
  a.transform().SetParent(&p.transform(), true);
  ExpectNear(a.transform().position(), Vector3(1, 1, 1));
  // Keeping the world pose means the local position absorbs the parent's: 1 - 5 = -4 on x and z.
  ExpectNear(a.transform().localPosition(), Vector3(-4, 1, -4));
  GameObject& b = scene().CreateGameObject("b");
  b.transform().setPosition(Vector3(1, 1, 1));
  b.transform().SetParent(&p.transform(), false);
  // Here the local values are kept, so the object jumps in the world: 1 + 5 = 6 on x and z.
  ExpectNear(b.transform().position(), Vector3(6, 1, 6));
  EXPECT_EQ(p.transform().GetChild(1), &b.transform());
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
  b.transform().SetParent(nullptr);
  // An object that loses its parent goes to the end of the scene's root list.
  EXPECT_EQ(scene().roots().back(), &b);
  EXPECT_EQ(p.transform().childCount(), 1);
}

TEST_F(TransformTest, LookAtTurnsForwardToTarget) {
  GameObject& a = scene().CreateGameObject("a");
  a.transform().setPosition(Vector3(0, 0, -7));
  a.transform().LookAt(Vector3(0, 0, 10));
  ExpectNear(a.transform().forward(), Vec3::forward);
  a.transform().LookAt(Vector3(-5, 0, -7));
  ExpectNear(a.transform().forward(), Vec3::left);
  // Facing left is reported as 270, not as -90.
  EXPECT_NEAR(a.transform().eulerAngles().y, 270.0f, 1e-3f);
}

// Caches of world poses rely on this: every change that can move a transform in the world
// raises the greatest stamp on its way to the root, and reading changes nothing.
TEST_F(TransformTest, EveryChangeThatCanMoveATransformRaisesItsWorldStamp) {
  GameObject& root = scene().CreateGameObject("root");
  GameObject& mid = scene().CreateGameObject("mid", &root.transform());
  GameObject& leaf = scene().CreateGameObject("leaf", &mid.transform());
  GameObject& other = scene().CreateGameObject("other");
  Transform& t = leaf.transform();
  // The parent and grandparent entries need the leaf still under mid, so they come before the move
  // to another parent. The last entry puts it back under mid, which the sibling checks below rely
  // on.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"local position", [&] { t.setLocalPosition(Vector3(1, 0, 0)); }},
      {"local rotation", [&] { t.setLocalRotation(Euler(0, 30, 0)); }},
      {"local euler angles", [&] { t.setLocalEulerAngles(Vector3(0, 60, 0)); }},
      {"local scale", [&] { t.setLocalScale(Vector3(2)); }},
      {"world position", [&] { t.setPosition(Vector3(3, 0, 3)); }},
      {"world rotation", [&] { t.setRotation(Euler(0, 90, 0)); }},
      {"translate", [&] { t.Translate(Vector3(0, 0, 1)); }},
      {"rotate", [&] { t.Rotate(Vector3(0, 10, 0)); }},
      {"look at", [&] { t.LookAt(Vector3(9, 0, 9)); }},
      {"parent moved", [&] { mid.transform().setLocalPosition(Vector3(0, 0, 5)); }},
      {"grandparent turned", [&] { root.transform().setRotation(Euler(0, 45, 0)); }},
      {"new parent", [&] { t.SetParent(&other.transform()); }},
      {"new parent, local values kept", [&] { t.SetParent(&mid.transform(), false); }},
  };
  for (const auto& [name, change] : changes) {
    const uint64_t before = t.worldChangeStamp();
    (void)t.position();
    (void)t.lossyScale();
    // Working out the world position and scale may not count as a change, or a cache would be out
    // of date as soon as it was filled.
    EXPECT_EQ(t.worldChangeStamp(), before) << name;
    change();
    EXPECT_GT(t.worldChangeStamp(), before) << name;
  }
  // A sibling's change is not this transform's.
  GameObject& sibling = scene().CreateGameObject("sibling", &mid.transform());
  // Read after the sibling is created, so that just its move is being tested.
  const uint64_t before = t.worldChangeStamp();
  sibling.transform().setLocalPosition(Vector3(7, 0, 0));
  EXPECT_EQ(t.worldChangeStamp(), before);

  // The stamps are also read by a transform's table number, which a gone transform hands on:
  // whoever gets it next starts afresh, with no parent of the one before.
  EXPECT_EQ(Transform::WorldChangeStampOf(t.stampCell()), t.worldChangeStamp());
  const uint32_t cell = sibling.transform().stampCell();
  scene().Destroy(sibling);
  // Once this step is over the sibling's number is free, and the next transform made receives it.
  Step();
  GameObject& fresh = scene().CreateGameObject("fresh");
  EXPECT_EQ(fresh.transform().stampCell(), cell);
  const uint64_t freshBefore = fresh.transform().worldChangeStamp();
  // The reused number does not start again from a low stamp, so a reader that remembers an earlier
  // one still notices the change.
  EXPECT_GT(freshBefore, before);
  // Mid was the parent of the number's last holder; if that link survived, this move would raise
  // the fresh transform's stamp too.
  mid.transform().setLocalPosition(Vector3(0, 0, 9));
  EXPECT_EQ(fresh.transform().worldChangeStamp(), freshBefore);
  fresh.transform().setLocalPosition(Vector3(1, 0, 1));
  EXPECT_GT(fresh.transform().worldChangeStamp(), freshBefore);
  EXPECT_EQ(Transform::WorldChangeStampOf(cell), fresh.transform().worldChangeStamp());
}

}  // namespace
