/*
 * Steps small scenes and checks which trigger and collision messages reach the ContactLog
 * components, how many come and in what order. The fixture's builders make a static trigger box
 * and a kinematic capsule, each with its own log. Tests then move, switch off or destroy objects
 * between calls of Step, which is where the messages are delivered, and read the logs of both
 * sides. DestroyOnEnter makes such changes from inside a callback instead.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/ContactLog.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::ContactLog;

namespace {

class ContactMessageTest : public testing_support::EngineFixture {
 protected:
  // The box gets no Rigidbody, which makes it a static trigger, and "trench" is the name the other
  // side's log will show for it.
  GameObject& TriggerBox(Vector3 at, Vector3 size) {
    GameObject& go = scene().CreateGameObject("trench");
    go.transform().setPosition(at);
    auto& box = go.AddComponent<BoxCollider>();
    box.setSize(size);
    box.setIsTrigger(true);
    go.AddComponent<ContactLog>();
    return go;
  }
  // Being kinematic, the capsule goes where a test puts its transform, with no push from gravity
  // or contacts.
  GameObject& KinematicSoldier(Vector3 at) {
    GameObject& go = scene().CreateGameObject("soldier");
    go.transform().setPosition(at);
    go.AddComponent<Rigidbody>().setIsKinematic(true);
    auto& cap = go.AddComponent<CapsuleCollider>();
    cap.setRadius(0.3f);
    cap.setHeight(1.8f);
    go.AddComponent<ContactLog>();
    return go;
  }
};

TEST_F(ContactMessageTest, KinematicCapsuleThroughStaticTriggerEntersOnceAndExitsOnce) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 10), Vector3(4, 2, 2));
  GameObject& soldier = KinematicSoldier(Vector3(0, 0, 0));
  // The trench covers z = 9 to 11 and the capsule adds 0.3 at both ends, so they overlap from 8.7
  // to 11.3. At 1/6 a step that is i = 53 to 67, or 15 steps, well above the 5 stays asked for
  // below.
  for (int i = 0; i < 120; ++i) {  // walks from z = 0 to z = 20 through the trench
    soldier.transform().setPosition(Vector3(0, 0, i / 6.0f));
    Step();
  }
  auto* trenchLog = trench.GetComponent<ContactLog>();
  auto* soldierLog = soldier.GetComponent<ContactLog>();
  EXPECT_EQ(trenchLog->events, (std::vector<std::string>{"TriggerEnter soldier", "TriggerExit soldier"}));
  EXPECT_EQ(soldierLog->events, (std::vector<std::string>{"TriggerEnter trench", "TriggerExit trench"}));
  EXPECT_GT(trenchLog->stays, 5);
}

TEST_F(ContactMessageTest, ABoxRestingDeepInATriggerBoxStaysUntilTheStepItLeaves) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 10), Vector3(13, 3, 4));
  GameObject& soldier = scene().CreateGameObject("soldier");
  soldier.AddComponent<Rigidbody>().setIsKinematic(true);
  auto& box = soldier.AddComponent<BoxCollider>();
  box.setSize(Vector3(0.6f, 1.8f, 0.6f));
  box.setCenter(Vector3(0, 0.9f, 0));
  auto* log = trench.GetComponent<ContactLog>();
  // Runs in, sits deep inside (facing either way), then walks out slowly.
  float z = 6.0f;
  // Both hold -1 until the event is first seen, so a later step can't overwrite the recorded one.
  int leftAt = -1, exitedAt = -1;
  for (int i = 0; i < 300; ++i) {
    if (i < 40)
      z += 0.1f;
    else if (i >= 100)
      z += 0.02f;
    soldier.transform().setPosition(Vector3(0, -1, z));
    // The half turn comes while the box stands still in the middle. It leaves the footprint as it
    // was, so it must not end the pair or start a new one.
    soldier.transform().setRotation(i < 70 ? Identity() : AngleAxis(180.0f, Vector3(0, 1, 0)));
    Step();
    // The trench ends at z = 12 and the box reaches 0.3 behind its centre, so they part once z
    // passes 12.3. Leaving z = 10 at 0.02 a step, that takes about 115 steps after i = 100.
    if (leftAt < 0 && z - 0.3f > 12.0f) leftAt = i;
    // The check for an empty log has to come before back(), since no message exists during the
    // first steps of the run in.
    if (exitedAt < 0 && !log->events.empty() && log->events.back() == "TriggerExit soldier") exitedAt = i;
  }
  EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerEnter soldier", "TriggerExit soldier"}));
  EXPECT_GT(log->stays, 150);
  EXPECT_NEAR(exitedAt, leftAt, 1) << "the pair ends as the box leaves, not when it was last looked at";
}

TEST_F(ContactMessageTest, BodiesDriftingTogetherFromJustApartStillMeet) {
  auto crate = [&](const char* name, float x, float vx) -> GameObject& {
    GameObject& go = scene().CreateGameObject(name);
    go.transform().setPosition(Vector3(x, 0, 0));
    auto& rb = go.AddComponent<Rigidbody>();
    // Without gravity the crates keep to the x axis, and their opposite velocities close the gap
    // at a combined speed of 1.
    rb.setUseGravity(false);
    go.AddComponent<BoxCollider>();
    go.AddComponent<ContactLog>();
    rb.setVelocity(Vector3(vx, 0, 0));
    return go;
  };
  // Their bounds overlap in the broadphase from the start; the boxes meet after a few steps.
  GameObject& a = crate("a", 0.0f, 0.5f);
  GameObject& b = crate("b", 1.06f, -0.5f);
  Step(30);
  // Exactly one enter is wanted: none would mean the pair was settled as apart while only its
  // bounds overlapped, and two that the contact broke and formed again.
  EXPECT_EQ(a.GetComponent<ContactLog>()->Count("CollisionEnter b"), 1);
  EXPECT_GT(b.transform().position().x - a.transform().position().x, 0.95f) << "they push apart, not through";
}

// Neither object has a Rigidbody, so overlapping for ten steps must leave both logs empty.
TEST_F(ContactMessageTest, StaticCollidersWithoutBodiesNeverReport) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 0), Vector3(4, 2, 2));
  GameObject& wall = scene().CreateGameObject("wall");
  wall.AddComponent<BoxCollider>();
  wall.AddComponent<ContactLog>();
  Step(10);
  EXPECT_TRUE(trench.GetComponent<ContactLog>()->events.empty());
  EXPECT_TRUE(wall.GetComponent<ContactLog>()->events.empty());
}

TEST_F(ContactMessageTest, ChildColliderOfKinematicBodyReportsToTheParentsBehaviours) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 5), Vector3(4, 2, 2));
  GameObject& soldier = scene().CreateGameObject("soldier");
  soldier.AddComponent<Rigidbody>().setIsKinematic(true);
  auto& parentLog = soldier.AddComponent<ContactLog>();
  // The soldier has no collider of its own, so whatever its log receives must have come through
  // the arm.
  GameObject& arm = scene().CreateGameObject("arm", &soldier.transform());
  arm.transform().setLocalPosition(Vector3(0, 0, 1));
  auto& armCollider = arm.AddComponent<SphereCollider>();
  auto& armLog = arm.AddComponent<ContactLog>();
  Step(2);
  EXPECT_EQ(armCollider.attachedRigidbody(), soldier.GetComponent<Rigidbody>());
  // The arm sits 1 ahead of its parent, so its centre comes to z = 4.6, inside the trench that
  // spans 4 to 6.
  soldier.transform().setPosition(Vector3(0, 0, 3.6f));  // only the arm reaches the trench
  Step(2);
  EXPECT_EQ(parentLog.events, std::vector<std::string>{"TriggerEnter trench"});
  EXPECT_EQ(armLog.events, std::vector<std::string>{"TriggerEnter trench"});
  // Both the collider's object and the body's object hear of the trench, but the trench is told of
  // the collider it met, so its log names the arm and not the soldier.
  EXPECT_EQ(trench.GetComponent<ContactLog>()->events, std::vector<std::string>{"TriggerEnter arm"});
}

TEST_F(ContactMessageTest, DroppedSphereHitsTheGroundAndReportsCollisionEnter) {
  GameObject& ground = scene().CreateGameObject("ground");
  ground.AddComponent<BoxCollider>().setSize(Vector3(12, 1, 80));
  // With a height of 1 this puts the ground's top face at y = 0, which the resting height checked
  // at the end relies on.
  ground.transform().setPosition(Vector3(0, -0.5f, 0));
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& bomb = scene().CreateGameObject("bomb");
  bomb.transform().setPosition(Vector3(0, 51, 0));
  auto& body = bomb.AddComponent<Rigidbody>();
  body.setMass(2.0f);
  bomb.AddComponent<SphereCollider>().setRadius(0.5f);
  auto& bombLog = bomb.AddComponent<ContactLog>();
  // A force of 2000 on a mass of 2 is an acceleration of 1000 on top of gravity, so the sphere
  // arrives fast and must still be caught by ground only 1 thick.
  body.AddForce(Vector3(0, -2000, 0), ForceMode::Force);
  int frames = 0;
  // The limit of 600 makes a missed collision fail at the assertion below instead of looping
  // forever.
  while (bombLog.events.empty() && frames < 600) {
    Step();
    ++frames;
  }
  // This has to stop the test on failure, because the lines below take the front of the collisions
  // list, which must not be empty.
  ASSERT_EQ(bombLog.events, std::vector<std::string>{"CollisionEnter ground"});
  EXPECT_EQ(groundLog.events, std::vector<std::string>{"CollisionEnter bomb"});
  EXPECT_LT(frames, 240);
  const Collision& hit = bombLog.collisions.front();
  // The ground has no body, so the bomb's side gets a null rigidbody and must rely on gameObject.
  // The ground's side gets the bomb's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, &ground);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f);  // from the ground toward the bomb
  EXPECT_GT(hit.relativeVelocity.y, 10.0f);   // the ground comes up at the bomb
  EXPECT_EQ(groundLog.collisions.front().rigidbody, &body);
  Step(120);
  // The sphere rests with its centre one radius, 0.5, above the ground's top at y = 0.
  EXPECT_NEAR(bomb.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(bombLog.Count("CollisionExit ground"), 0);
}

// Changes the scene while messages are being delivered, by destroying the object that entered or,
// with deactivate set, switching it off. The count of calls shows whether an enter came twice or
// was lost.
class DestroyOnEnter : public Component {
 public:
  bool deactivate = false;
  int calls = 0;
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    if (deactivate)
      other.gameObject().SetActive(false);
    else
      other.scene().Destroy(other.gameObject());
  }
};

TEST_F(ContactMessageTest, DestroyingAnObjectInsideATriggerEndsThePairWithoutDanglingCalls) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 0), Vector3(4, 2, 4));
  GameObject& soldier = KinematicSoldier(Vector3(0, 0, 0));
  Step(3);
  ASSERT_EQ(trench.GetComponent<ContactLog>()->Count("TriggerEnter soldier"), 1);
  scene().Destroy(soldier);
  Step(3);
  auto* log = trench.GetComponent<ContactLog>();
  // The exit must still arrive, with the name readable, although the soldier was destroyed before
  // the step that reports it.
  EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerEnter soldier", "TriggerExit soldier"}));
  // Taken after the pair has ended, so a single further stay in the next five steps would show
  // that the pair lives on.
  int stays = log->stays;
  Step(5);
  EXPECT_EQ(log->stays, stays);
  // Only the trench's collider may be left in the world; the soldier's has to go with its object.
  EXPECT_EQ(scene().System<PhysicsWorld>().colliderCount(), 1);
}

TEST_F(ContactMessageTest, ReceiversMayDestroyOrDeactivateTheOtherSideDuringDelivery) {
  for (bool deactivate : {false, true}) {
    GameObject& trench = TriggerBox(Vector3(0, 0, 0), Vector3(4, 2, 4));
    auto& killer = trench.AddComponent<DestroyOnEnter>();
    killer.deactivate = deactivate;
    // At x = -1 and x = 1 both soldiers stand inside the trench, which spans -2 to 2, so removing
    // one during its enter must not cost the other its own message.
    GameObject& a = KinematicSoldier(Vector3(-1, 0, 0));
    GameObject& b = KinematicSoldier(Vector3(1, 0, 0));
    Step(4);
    EXPECT_EQ(killer.calls, 2) << deactivate;
    auto* log = trench.GetComponent<ContactLog>();
    EXPECT_EQ(log->Count("TriggerEnter soldier"), 2);
    EXPECT_EQ(log->Count("TriggerExit soldier"), 2);
    // In the destroying round a and b no longer exist, so only the deactivating round may use them
    // again.
    if (deactivate) {
      // Back in the trench: a fresh enter.
      a.SetActive(true);
      Step(2);
      EXPECT_EQ(killer.calls, 3);
      scene().Destroy(a);
      scene().Destroy(b);
    }
    // The next round builds its trench in the same place, so this one has to be gone before its
    // soldiers would meet two.
    scene().Destroy(trench);
    Step();
  }
}

// The soldier never moves here, so each of the three messages can only come from the change of the
// box's enabled flag.
TEST_F(ContactMessageTest, DisablingATriggerEndsItsPairsAndEnablingStartsThemAgain) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 0), Vector3(4, 2, 4));
  KinematicSoldier(Vector3(0, 0, 0));
  Step(2);
  auto* box = trench.GetComponent<BoxCollider>();
  box->setEnabled(false);
  Step(2);
  box->setEnabled(true);
  Step(2);
  EXPECT_EQ(trench.GetComponent<ContactLog>()->events,
            (std::vector<std::string>{"TriggerEnter soldier", "TriggerExit soldier", "TriggerEnter soldier"}));
}

// Kinematic bodies never report touching each other; everything the game
// relies on must still reach them: trenches (static triggers), explosion volumes (triggers
// on a kinematic body), bombs (simulated bodies) and rays, whichever joined the world first.
TEST_F(ContactMessageTest, KinematicBodiesMeetTriggersBombsAndRaysButNeverEachOther) {
  GameObject& trench = TriggerBox(Vector3(0, 0, 10), Vector3(12, 2, 2));
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 6; ++i) {
    GameObject& s = KinematicSoldier(Vector3(-1.0f + 0.4f * i, 0.9f, 0));  // overlapping one another
    s.setName("s" + std::to_string(i));
    crowd.push_back(&s);
  }
  Step(3);
  for (GameObject* s : crowd) EXPECT_TRUE(s->GetComponent<ContactLog>()->events.empty()) << s->name();

  // An explosion volume on a kinematic skill body goes off among them, then leaves.
  GameObject& skill = scene().CreateGameObject("skill");
  skill.transform().setPosition(Vector3(0, 0.9f, 0));
  skill.AddComponent<Rigidbody>().setIsKinematic(true);
  auto& skillLog = skill.AddComponent<ContactLog>();
  GameObject& blast = scene().CreateGameObject("blast", &skill.transform());
  auto& volume = blast.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(2.0f);
  Step(2);
  // Checks the two ends of the row, at x = -1 and x = 1, by name. The size of 6 below then leaves
  // room for one enter from each soldier and nothing else.
  EXPECT_EQ(skillLog.Count("TriggerEnter s0") + skillLog.Count("TriggerEnter s5"), 2);
  EXPECT_EQ(skillLog.events.size(), 6u);
  // Moving the parent carries the volume along, so the six enters are followed by six exits, 12
  // events in all.
  skill.transform().setPosition(Vector3(0, 0, -30));
  Step(2);
  EXPECT_EQ(skillLog.events.size(), 12u);

  // The crowd walks into the trench, and the volume comes after it.
  for (int f = 0; f < 60; ++f) {
    // Sixty steps of 10/60 bring the crowd to z = 10, the middle of the trench.
    for (GameObject* s : crowd) s->transform().setPosition(s->transform().position() + Vector3(0, 0, 10.0f / 60));
    Step();
  }
  skill.transform().setPosition(Vector3(0, 0.9f, 10));
  Step(2);
  for (GameObject* s : crowd)
    EXPECT_EQ(s->GetComponent<ContactLog>()->events,
              (std::vector<std::string>{"TriggerEnter blast", "TriggerExit blast", "TriggerEnter trench",
                                        "TriggerEnter blast"}))
        << s->name();
  // The trench met the six and the volume (a trigger on a body), the volume the six and the trench.
  EXPECT_EQ(trench.GetComponent<ContactLog>()->events.size(), 7u);
  // The first visit left 12 events, and the return adds seven enters: six soldiers and the trench.
  EXPECT_EQ(skillLog.events.size(), 19u);
  // The volume must be gone before the rays are cast: with radius 2 around (0, 0.9, 10) it would
  // lie in the way of both.
  skill.transform().setPosition(Vector3(0, 0, -30));
  Step(2);

  // A soldier made after the trench stands in it at once.
  GameObject& late = KinematicSoldier(Vector3(4, 0.9f, 10));
  Step(2);
  EXPECT_EQ(late.GetComponent<ContactLog>()->events, std::vector<std::string>{"TriggerEnter trench"});

  // A bomb falls on the soldier standing alone.
  GameObject& bomb = scene().CreateGameObject("bomb");
  // The soldier's top is at y = 1.8 and the trench's at y = 1, so the falling bomb meets the
  // soldier first and its log holds no trench message when the loop stops.
  bomb.transform().setPosition(Vector3(4, 4, 10));
  bomb.AddComponent<Rigidbody>().setMass(1.0f);
  bomb.AddComponent<SphereCollider>().setRadius(0.3f);
  auto& bombLog = bomb.AddComponent<ContactLog>();
  for (int f = 0; f < 120 && bombLog.events.empty(); ++f) Step();
  EXPECT_EQ(bombLog.events, std::vector<std::string>{"CollisionEnter soldier"});
  EXPECT_EQ(late.GetComponent<ContactLog>()->Count("CollisionEnter bomb"), 1);

  // Rays see soldiers wherever they went.
  Ray down{Vector3(-1.0f, 10, 10), Vec3::down};
  // At x = -1 the ray meets s0 alone of the soldiers, as s1 begins at x = -0.9. It strikes s0 at y
  // = 1.8, before the trench's top at y = 1.
  auto hit = Physics::Raycast(down, 20.0f, Physics::AllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "s0");
  std::vector<std::string> across;
  // Hits come nearest first: the trench's side at x = -6, then the crowd from left to right, then
  // the late soldier at x = 4.
  for (const RaycastHit& h : Physics::RaycastAll(Ray{Vector3(-10, 0.9f, 10), Vec3::right}, 20.0f))
    across.push_back(h.collider->gameObject().name());
  EXPECT_EQ(across, (std::vector<std::string>{"trench", "s0", "s1", "s2", "s3", "s4", "s5", "soldier"}));
}

TEST_F(ContactMessageTest, MessagesComeInTheSameOrderEveryRun) {
  auto run = [this] {
    // Loading the scene anew gives both runs the same starting state, so the second can't be
    // influenced by objects of the first.
    SceneManager::LoadImmediately(0);
    std::vector<std::string> order;
    GameObject& trench = TriggerBox(Vector3(0, 0, 0), Vector3(10, 2, 10));
    for (int i = 0; i < 12; ++i) {
      // As 7 and 12 share no factor, i * 7 % 12 uses each of the 12 places once but out of
      // creation order: s0 takes place 0, s1 place 7, s2 place 2. At z = 6 all stand outside the
      // trench, which ends at z = 5.
      GameObject& s = KinematicSoldier(Vector3(-4.0f + (i * 7 % 12) * 0.7f, 0, 6));
      s.setName("s" + std::to_string(i));
    }
    Step();
    // The first letter tells soldiers from the trench. All of them enter within one step, so their
    // order comes from the engine and not from the time of arrival.
    for (GameObject* r : scene().roots())
      if (r->name()[0] == 's') r->transform().setPosition(r->transform().position() - Vector3(0, 0, 6));
    Step();
    return scene().FindObjectOfType<ContactLog>()->events;
    (void)trench;
  };
  auto first = run();
  // Twelve entries also confirm that the log found is the trench's, since a soldier meets just the
  // one trench.
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first.front(), "TriggerEnter s0");
  EXPECT_EQ(run(), first);
}

}  // namespace
