/*
 * Checks box overlaps, box checks and ray casts against hand-placed scenes and against
 * OverlapBoxBruteForce, which tests the colliders without the index. The tests share a cycle:
 * build or change objects, call Step or SyncTransforms so that the index takes the change up, then
 * query. The results are compared as ordered lists, so a wrong order fails as well as a wrong set.
 * Some tests also pass a QueryHint, which carries the collider that answered one check into the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class PhysicsQueryTest : public testing_support::EngineFixture {
 protected:
  // These settings belong to Physics and not to the scene, so a test that switches trigger hits
  // off would otherwise change the results of tests run after it.
  void TearDown() override {
    Physics::ResetLayerCollisions();
    Physics::setQueriesHitTriggers(true);
    EngineFixture::TearDown();
  }
  GameObject& Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
    GameObject& go = scene().CreateGameObject(name);
    go.setLayer(layer);
    go.transform().setPosition(at);
    go.AddComponent<BoxCollider>().setSize(size);
    return go;
  }
  GameObject& Sphere(const char* name, Vector3 at, float r, int layer = 0) {
    GameObject& go = scene().CreateGameObject(name);
    go.setLayer(layer);
    go.transform().setPosition(at);
    go.AddComponent<SphereCollider>().setRadius(r);
    return go;
  }
  // Keeps the order of the hits, which the comparisons in the tests rely on.
  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
  }
};

TEST_F(PhysicsQueryTest, RotatedQueryBoxFindsExactlyTheCollidersItTouches) {
  // A 2 x 2 x 10 box turned 45 degrees about y: its corners reach 4.24 along x at z = 0,
  // while its long side passes diagonal points its unturned bounds would also cover.
  Sphere("inside", Vector3(2, 0, 2), 0.1f);
  Sphere("alongLongSide", Vector3(-3, 0, -3), 0.1f);
  Sphere("cornerGap", Vector3(3.5f, 0, -3.5f), 0.5f);  // in the bounds, clear of the box
  Box("touchingFace", Vector3(-1.16f, 0, 1.16f), Vector3(1, 1, 1));  // a corner pokes 0.07 through a side
  Box("nearMiss", Vector3(-1.3f, 0, 1.3f), Vector3(1, 1, 1));         // its corner stops 0.13 short
  GameObject& cap = scene().CreateGameObject("capsuleAcross");
  cap.transform().setPosition(Vector3(1.2f, 0, -1.2f));
  cap.transform().setRotation(Euler(0, 0, 90));  // lying along x
  auto& c = cap.AddComponent<CapsuleCollider>();
  c.setRadius(0.2f);
  // Counting the round ends in the height, the core line runs 0.8 to either side of x = 1.2. Its
  // near end (0.4, 0, -1.2) is 1.13 from the box's long axis, and the radius of 0.2 brings that to
  // 0.93, inside the half width of 1.
  c.setHeight(2.0f);
  // The sphere's lowest point is y = 1.1, so a box of half height 1 misses it and the last query,
  // with 1.2, finds it.
  Sphere("above", Vector3(0, 1.5f, 0), 0.4f);
  Quaternion turn = Euler(0, 45, 0);
  auto hits = Physics::OverlapBox(Vector3(0), Vector3(1, 1, 5), turn);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"inside", "alongLongSide", "touchingFace", "capsuleAcross"}));
  EXPECT_EQ(hits, scene().System<PhysicsWorld>().OverlapBoxBruteForce(Vector3(0), Vector3(1, 1, 5), turn, ~0));
  EXPECT_EQ(Names(Physics::OverlapBox(Vector3(0), Vector3(1, 1.2f, 5), turn)).back(), "above");
}

TEST_F(PhysicsQueryTest, LayerMasksFilterOverlapsAndRays) {
  Box("ally", Vector3(0, 0, 5), Vector3(1), 8);
  Box("enemy", Vector3(0, 0, 10), Vector3(1), 9);
  // A mask has one bit per layer number, so layer 8 is 1 << 8.
  const int allies = 1 << 8, enemies = 1 << 9;
  // The query box spans z = 2.5 to 12.5 and holds both objects, so the mask alone decides which
  // are found.
  EXPECT_EQ(Names(Physics::OverlapBox(Vector3(0, 0, 7.5f), Vector3(1, 1, 5), Identity(), enemies)),
            std::vector<std::string>{"enemy"});
  EXPECT_EQ(Names(Physics::OverlapBox(Vector3(0, 0, 7.5f), Vector3(1, 1, 5), Identity(), allies | enemies)),
            (std::vector<std::string>{"ally", "enemy"}));
  Ray ray{Vector3(0, 0, 0), Vec3::forward};
  // The ally stands in front but is not in the mask, so the ray must pass through it. The enemy's
  // near face is at 10 - 0.5 = 9.5.
  auto hit = Physics::Raycast(ray, 100.0f, enemies);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "enemy");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(Physics::Raycast(ray, 100.0f)->collider->gameObject().name(), "ally");
  // The enemy's face at 9.5 is just beyond this length, so the ray must end without a hit.
  EXPECT_FALSE(Physics::Raycast(ray, 9.0f, enemies));
  EXPECT_FALSE(Physics::Raycast(ray, 100.0f, 1 << 3));
  auto all = Physics::RaycastAll(ray, 100.0f, Physics::AllLayers);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NEAR(all[0].distance, 4.5f, 1e-3f);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsQueryTest, QueriesSeeTriggersUnlessSwitchedOff) {
  Box("trench", Vector3(0), Vector3(2), 0).GetComponent<BoxCollider>()->setIsTrigger(true);
  EXPECT_EQ(Physics::OverlapBox(Vector3(0), Vector3(0.5f)).size(), 1u);
  EXPECT_TRUE(Physics::Raycast(Ray{Vector3(0, 0, -5), Vec3::forward}));
  // The trigger is the only collider in the scene, so the same two queries must now find nothing.
  Physics::setQueriesHitTriggers(false);
  EXPECT_TRUE(Physics::OverlapBox(Vector3(0), Vector3(0.5f)).empty());
  EXPECT_FALSE(Physics::Raycast(Ray{Vector3(0, 0, -5), Vec3::forward}));
}

TEST_F(PhysicsQueryTest, VisitingStopsAtTheFirstHitTheCallerWants) {
  for (int i = 0; i < 5; ++i) Sphere("s", Vector3(i * 0.1f, 0, 0), 0.5f).setName("s" + std::to_string(i));
  GameObject& tower = Box("tower", Vector3(0.2f, 0, 0), Vector3(1));
  // Only the tower gets a Rigidbody, so it is the one collider the first callback accepts. It was
  // made last and therefore comes sixth.
  tower.AddComponent<Rigidbody>().setIsKinematic(true);
  int visits = 0;
  bool found = Physics::OverlapBoxAny(Vector3(0), Vector3(1), Identity(), Physics::AllLayers, [&](Collider& c) {
    ++visits;
    return c.attachedRigidbody() != nullptr;
  });
  EXPECT_TRUE(found);
  EXPECT_EQ(visits, 6);  // every candidate had to be looked at
  visits = 0;
  // Accepting the first collider has to end the visit at once, with the other five not looked at.
  EXPECT_TRUE(Physics::OverlapBoxAny(Vector3(0), Vector3(1), Identity(), Physics::AllLayers, [&](Collider&) {
    ++visits;
    return true;
  }));
  EXPECT_EQ(visits, 1);
  EXPECT_FALSE(Physics::CheckBox(Vector3(10, 0, 0), Vector3(1)));
}

// The index takes again only what changed: each kind of change must show at the next look,
// right after a sync or on the next frame, and nothing else may move with it. A check hinted
// A check made from inside a visit looks without the index being brought up to date: the
// collider it is hinted with may have gone since, in that visit.
TEST_F(PhysicsQueryTest, HintedCheckInsideAVisitSeesTheHintedColliderGone) {
  GameObject& target = Box("target", Vector3(0), Vector3(1), 8);
  Box("visited", Vector3(5, 0, 0), Vector3(1));
  Step();
  const BoxQuery atTarget = BoxQuery::Of(OrientedBox::From(Vector3(0), Vector3(0.5f), Identity()));
  PhysicsWorld::QueryHint hint;
  ASSERT_TRUE(Physics::CheckBox(atTarget, 1 << 8, hint));
  // Kept as a separate copy because hint is passed to every later check, which may write to it.
  const PhysicsWorld::QueryHint targetHint = hint;
  struct Case {
    const char* name;
    std::function<void()> change;
    bool found;
  };
  // The first case changes nothing and shows that the hinted check does find the target from
  // inside a visit. Without it, the false of the second case would prove little.
  const std::vector<Case> cases = {
      {"still there", [] {}, true},
      {"disabled", [&] { target.GetComponent<Collider>()->setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    bool inside = false;
    // Mask 1 is layer 0 alone, so the visit reaches the other box and not the target on layer 8.
    // The callback changes the target while the visit is still running.
    Physics::OverlapBoxAny(Vector3(5, 0, 0), Vector3(1), Identity(), 1, [&](Collider&) {
      c.change();
      hint = targetHint;
      inside = Physics::CheckBox(atTarget, 1 << 8, hint);
      return true;
    });
    EXPECT_EQ(inside, c.found) << c.name;
    // The check inside the visit may have altered the hint, so the outer one starts again from the
    // collider that answered first.
    hint = targetHint;
    EXPECT_EQ(Physics::CheckBox(atTarget, 1 << 8, hint), c.found) << c.name << ", after the visit";
    // Puts the target back for the next case, with a step so that the index holds it again.
    target.GetComponent<Collider>()->setEnabled(true);
    Step();
  }
}

// with the collider that answered before the change must answer as the full look does.
TEST_F(PhysicsQueryTest, IndexSeesEachKindOfChangeAtTheNextLook) {
  const Vector3 home(0, 1, 0), away(3, 1, 20), far(5000, 1, -7000);
  const int soldiers = 1 << 8, enemies = 1 << 9;
  struct Case {
    const char* name;
    std::function<void(GameObject& parent, GameObject& self)> change;
    Vector3 at;
    int mask;
    bool found;
  };
  // Positions are picked so that only the change explains the answer. For "turned on its side" the
  // query starts at x = 0.6, where an upright capsule reaches 0.3 and a lying one 0.9. For "grown"
  // it starts at x = 1.7, and a radius of 0.3 scaled by 10 reaches 3.
  const std::vector<Case> cases = {
      {"moved: gone from home", [&](GameObject&, GameObject& o) { o.transform().setPosition(away); }, home,
       soldiers, false},
      {"moved: found away", [&](GameObject&, GameObject& o) { o.transform().setPosition(away); }, away,
       soldiers, true},
      {"parent moved", [&](GameObject& p, GameObject&) { p.transform().setPosition(away - home); }, away,
       soldiers, true},
      {"moved far off the field", [&](GameObject&, GameObject& o) { o.transform().setPosition(far); }, far,
       soldiers, true},
      {"disabled", [](GameObject&, GameObject& o) { o.GetComponent<Collider>()->setEnabled(false); }, home,
       soldiers, false},
      {"deactivated", [](GameObject&, GameObject& o) { o.SetActive(false); }, home, soldiers, false},
      {"re-layered: not on its old layer", [](GameObject&, GameObject& o) { o.setLayer(9); }, home, soldiers,
       false},
      {"re-layered: on its new one", [](GameObject&, GameObject& o) { o.setLayer(9); }, home, enemies, true},
      {"turned on its side", [](GameObject&, GameObject& o) { o.transform().setRotation(Euler(0, 0, 90)); },
       home + Vector3(1.1f, 0, 0), soldiers, true},
      {"grown", [](GameObject&, GameObject& o) { o.transform().setLocalScale(Vector3(10, 1, 10)); },
       home + Vector3(2.2f, 0, 0), soldiers, true},
      {"made a trigger", [](GameObject&, GameObject& o) { o.GetComponent<Collider>()->setIsTrigger(true); },
       home, soldiers, false},
  };
  // With trigger hits off, a collider that becomes a trigger drops out of the results, which is
  // how that case shows.
  Physics::setQueriesHitTriggers(false);
  const Vector3 neighbourAt(-5, 1, -10);
  // Stands apart from all the places the cases use and is looked up after each change, to show
  // that updating one collider leaves the others alone.
  Box("neighbour", neighbourAt, Vector3(0.5f), 8);
  auto names = [&](Vector3 at, int mask) { return Names(Physics::OverlapBox(at, Vector3(0.5f, 1, 0.5f), Identity(), mask)); };
  PhysicsWorld::QueryHint hint;
  auto check = [&](Vector3 at, int mask) {
    return Physics::CheckBox(BoxQuery::Of(OrientedBox::From(at, Vector3(0.5f, 1, 0.5f), Identity())), mask, hint);
  };
  for (const Case& c : cases) {
    GameObject& parent = scene().CreateGameObject("parent");
    GameObject& self = scene().CreateGameObject("self", &parent.transform());
    self.setLayer(8);
    self.transform().setPosition(home);
    auto& capsule = self.AddComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    Step();
    ASSERT_EQ(names(home, soldiers), (std::vector<std::string>{"self"})) << c.name;
    // An empty hint forces a full look, so the slot recorded below comes from this case and not
    // from the one before.
    hint = {};
    ASSERT_TRUE(check(home, soldiers)) << c.name;
    ASSERT_GE(hint.slot, 0) << c.name;
    // The saved copy stands for a caller who remembers the answer from before the change.
    const PhysicsWorld::QueryHint selfHint = hint;
    c.change(parent, self);
    const std::vector<std::string> expected = c.found ? std::vector<std::string>{"self"} : std::vector<std::string>{};
    Physics::SyncTransforms();
    EXPECT_EQ(names(c.at, c.mask), expected) << c.name << ", after a sync";
    // The hint still refers to self here, since names() doesn't use it. A collider that moved,
    // left its layer or was disabled must not be accepted just because it answered last time.
    EXPECT_EQ(check(c.at, c.mask), c.found) << c.name << ", hinted, after a sync";
    Step();
    EXPECT_EQ(names(c.at, c.mask), expected) << c.name << ", the next frame";
    // The check after the sync may have replaced the hint, so the old one is put back to test it
    // against the next frame too.
    hint = selfHint;
    EXPECT_EQ(check(c.at, c.mask), c.found) << c.name << ", hinted, the next frame";
    EXPECT_EQ(names(neighbourAt, soldiers), (std::vector<std::string>{"neighbour"})) << c.name;
    // Destroying the parent takes self with it, which also clears the scene for the next case.
    scene().Destroy(parent);
    Step();
    EXPECT_TRUE(names(c.at, c.mask).empty()) << c.name << ", destroyed";
    // The remembered slot now belongs to a collider that no longer exists, and the check must turn
    // it down.
    hint = selfHint;
    EXPECT_FALSE(check(c.at, c.mask)) << c.name << ", hinted, destroyed";
  }
  // Within a frame a move shows only after a sync: queries see the frame's first look.
  GameObject& walker = Box("walker", home, Vector3(0.5f), 8);
  Step();
  ASSERT_EQ(names(home, soldiers), (std::vector<std::string>{"walker"}));
  walker.transform().setPosition(away);
  // No step or sync has come since the move, so the walker is still found at its old place.
  EXPECT_EQ(names(home, soldiers), (std::vector<std::string>{"walker"}));
  Physics::SyncTransforms();
  EXPECT_EQ(names(away, soldiers), (std::vector<std::string>{"walker"}));
}

// Colliders made after others were destroyed take the freed places, and one switched off
// and on again keeps its place in the order: hits still come in the order colliders were
// first enabled, however many a box holds.
TEST_F(PhysicsQueryTest, HitsComeInTheOrderCollidersWereFirstEnabled) {
  std::vector<GameObject*> made;
  // Lays the spheres out 8 to a row along x, 1 apart, with the 48 of them filling 6 rows along z.
  auto at = [](int i) { return Vector3(static_cast<float>(i % 8), 0, static_cast<float>(i / 8)); };
  for (int i = 0; i < 48; ++i) made.push_back(&Sphere("first", at(i), 0.3f));
  Step();
  // Destroys 16 of the 48, spread over all the rows, and the loop below puts new spheres in the
  // same positions. Their places in the hits must still come after the survivors.
  for (int i = 0; i < 48; i += 3) scene().Destroy(*made[i]);
  Step();
  for (int i = 0; i < 48; i += 3) Sphere("later", at(i), 0.3f);
  // Index 7 is not a multiple of 3, so this sphere outlived the loop above and the pointer is
  // still valid.
  made[7]->GetComponent<Collider>()->setEnabled(false);
  made[7]->GetComponent<Collider>()->setEnabled(true);
  Step();
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  std::vector<size_t> sizes;
  for (int rows : {1, 2, 4, 6}) {
    // Centres the box on the wanted rows. For 4 rows half is 1.5, so the box spans z = -0.1 to 3.1
    // and takes in rows 0 to 3, while the spheres of the next row begin at z = 3.7.
    const float half = 0.5f * static_cast<float>(rows - 1);
    const Vector3 c(3.5f, 0, half), h(4, 1, half + 0.1f);
    auto hits = world.OverlapBox(c, h, Identity(), Physics::AllLayers);
    EXPECT_EQ(hits, world.OverlapBoxBruteForce(c, h, Identity(), Physics::AllLayers)) << rows;
    sizes.push_back(hits.size());
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{8, 16, 32, 48}));
}

// Random scenes of every shape, parented, rotated, scaled, on random layers, some moving
// between queries and some switched off: the index must agree with testing every collider.
TEST_F(PhysicsQueryTest, IndexAgreesWithBruteForceOnRandomScenes) {
  Random::InitState(7);
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  std::vector<GameObject*> objects;
  auto rnd = [](float a, float b) { return Random::Range(a, b); };
  auto randomRotation = [&] { return Euler(rnd(0, 360), rnd(0, 360), rnd(0, 360)); };
  for (int i = 0; i < 400; ++i) {
    // The list is tested for being empty first, because the first object has no possible parent
    // and an index into an empty list would be invalid. Later about one object in four hangs under
    // an earlier one, which can build deep chains.
    Transform* parent = (!objects.empty() && Random::Range(0, 4) == 0) ? &objects[Random::Range(0, (int)objects.size())]->transform() : nullptr;
    GameObject& go = scene().CreateGameObject("o" + std::to_string(i), parent);
    go.setLayer(Random::Range(0, 4));
    go.transform().setPosition(Vector3(rnd(-6, 6), rnd(-1, 3), rnd(-40, 40)));
    go.transform().setRotation(randomRotation());
    if (Random::Range(0, 5) == 0) go.transform().setLocalScale(Vector3(rnd(0.5f, 2), rnd(0.5f, 2), rnd(0.5f, 2)));
    switch (Random::Range(0, 3)) {
      case 0: go.AddComponent<BoxCollider>().setSize(Vector3(rnd(0.1f, 3), rnd(0.1f, 3), rnd(0.1f, 3))); break;
      case 1: go.AddComponent<SphereCollider>().setRadius(rnd(0.1f, 1.5f)); break;
      default: {
        auto& c = go.AddComponent<CapsuleCollider>();
        c.setRadius(rnd(0.1f, 0.8f));
        c.setHeight(rnd(0.2f, 4));
        c.setDirection(Random::Range(0, 3));
        c.setCenter(Vector3(rnd(-0.5f, 0.5f), rnd(-0.5f, 0.5f), rnd(-0.5f, 0.5f)));
      }
    }
    if (Random::Range(0, 6) == 0) go.GetComponent<Collider>()->setIsTrigger(true);
    objects.push_back(&go);
  }
  Box("ground", Vector3(0, -0.5f, 0), Vector3(12, 1, 80));
  int nonEmpty = 0;
  for (int round = 0; round < 30; ++round) {
    for (int k = 0; k < 40; ++k) {
      GameObject* go = objects[Random::Range(0, (int)objects.size())];
      // Moving an object also moves its children, so colliders that were not picked here have to
      // be updated as well.
      go->transform().setPosition(go->transform().position() + Vector3(rnd(-1, 1), 0, rnd(-1, 1)));
    }
    // Even rounds enable the picked collider and odd rounds disable it, so the number switched off
    // goes up and down over the test.
    objects[Random::Range(0, (int)objects.size())]->GetComponent<Collider>()->setEnabled(round % 2 == 0);
    // Both ways of looking are compared after a step, when the index has taken in the moves and
    // switches of this round.
    Step();
    for (int q = 0; q < 40; ++q) {
      Vector3 c(rnd(-8, 8), rnd(-1, 3), rnd(-45, 45));
      Vector3 h(rnd(0.05f, 3), rnd(0.05f, 3), rnd(0.05f, 8));
      Quaternion r = q % 3 == 0 ? Identity() : randomRotation();
      // The objects use layers 0 to 3, so 1 to 15 covers each combination of them except none.
      int mask = q % 4 == 0 ? Physics::AllLayers : Random::Range(1, 16);
      auto fast = world.OverlapBox(c, h, r, mask);
      ASSERT_EQ(fast, world.OverlapBoxBruteForce(c, h, r, mask)) << "round " << round << " query " << q;
      // The large ground box is often a hit by itself, so a query counts only if it found
      // something more.
      nonEmpty += fast.size() > 1;
    }
  }
  // More than 300 of the 1200 queries must have had several hits, or the agreement would rest
  // mostly on trivial answers.
  EXPECT_GT(nonEmpty, 300);
}

}  // namespace
