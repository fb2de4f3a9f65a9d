#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactLog.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The relative velocity of the last collision exit its object was told of.
class ExitVelocity : public Component {
 public:
  void OnCollisionExit(const Collision& c) override {
    ++exits;
    velocity = c.relativeVelocity;
  }
  int exits = 0;
  Vector3 velocity{0.0f};
};

class RigidbodyTest : public testing_support::EngineFixture {
 protected:
  Rigidbody& Crate(Vector3 at, bool gravity = false) {
    GameObject& go = scene().CreateGameObject("crate");
    go.transform().setPosition(at);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.setUseGravity(gravity);
    go.AddComponent<BoxCollider>().setSize(Vector3(0.5f));
    return rb;
  }
};

TEST_F(RigidbodyTest, ExplosionPushesNearBodiesMoreThanFarOnesAndNoneBeyondItsRadius) {
  Rigidbody& near = Crate(Vector3(2, 0, 0));
  Rigidbody& far = Crate(Vector3(0, 0, 6));
  Rigidbody& beyond = Crate(Vector3(-11, 0, 0));
  Step();
  for (Rigidbody* rb : {&near, &far, &beyond}) rb->AddExplosionForce(50.0f, Vector3(0), 10.0f, 0.0f, ForceMode::Impulse);
  EXPECT_NEAR(near.velocity().x, 50.0f * 0.8f, 1e-3f);  // impulse / mass, scaled by 1 - 2/10
  EXPECT_NEAR(far.velocity().z, 50.0f * 0.4f, 1e-3f);
  EXPECT_EQ(beyond.velocity(), Vector3(0.0f));
  Step(10);
  EXPECT_GT(near.transform().position().x, 2.5f);
  EXPECT_GT(near.transform().position().x - 2.0f, far.transform().position().z - 6.0f);
  EXPECT_GT(far.transform().position().z, 6.1f);
  EXPECT_EQ(beyond.transform().position(), Vector3(-11, 0, 0));
}

TEST_F(RigidbodyTest, KinematicPartsFollowTheirTransformUntilTheyBecomeARagdoll) {
  GameObject& ground = scene().CreateGameObject("ground");
  ground.transform().setPosition(Vector3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>().setSize(Vector3(20, 1, 80));
  GameObject& soldier = scene().CreateGameObject("soldier");
  soldier.transform().setPosition(Vector3(0, 1, 0));
  auto& body = soldier.AddComponent<Rigidbody>();
  body.setIsKinematic(true);
  soldier.AddComponent<CapsuleCollider>().setRadius(0.3f);
  Step(5);
  for (int i = 1; i <= 30; ++i) {  // walking at 3 units per second
    soldier.transform().setPosition(Vector3(0, 1, i * 0.05f));
    Step();
  }
  EXPECT_NEAR(soldier.transform().position().z, 1.5f, 1e-5f);
  EXPECT_NEAR(soldier.transform().position().y, 1.0f, 1e-5f);
  // Hit: the soldier goes limp, takes gravity and a push.
  body.setIsKinematic(false);
  body.AddExplosionForce(8.0f, soldier.transform().position() + Vector3(0, 0, -1), 5.0f, 0.0f, ForceMode::Impulse);
  Step(90);
  Vector3 p = soldier.transform().position();
  EXPECT_GT(p.z, 2.5f);
  EXPECT_LT(p.y, 0.8f);  // fallen over onto the ground, not through it
  EXPECT_GT(p.y, 0.1f);
  // And back to kinematic: it stays where it is put.
  body.setIsKinematic(true);
  soldier.transform().setPosition(Vector3(0, 3, 0));
  Step(10);
  EXPECT_EQ(soldier.transform().position(), Vector3(0, 3, 0));
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheChosenAxes) {
  Rigidbody& rb = Crate(Vector3(0, 5, 0), true);
  rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb.AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
  rb.AddTorque(Vector3(0, 5, 0), ForceMode::VelocityChange);
  Step(30);
  EXPECT_NEAR(rb.transform().position().y, 5.0f, 1e-4f);
  EXPECT_GT(rb.transform().position().x, 0.4f);
  EXPECT_LT(Angle(rb.transform().rotation(), Identity()), 0.01f);
}

TEST_F(RigidbodyTest, TheWorldStandsStillWhileTimeOrTheFixedStepIsZero) {
  Rigidbody& rb = Crate(Vector3(0, 10, 0), true);
  Time::setTimeScale(0.0f);
  Step(10);
  EXPECT_EQ(rb.transform().position().y, 10.0f);
  Time::setTimeScale(1.0f);
  Time::setFixedDeltaTime(0.0f);
  Step(10);
  EXPECT_EQ(rb.transform().position().y, 10.0f);
  Time::setFixedDeltaTime(0.02f);
  Step(30);  // half a second of free fall
  EXPECT_NEAR(rb.transform().position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.15f);
}

TEST_F(RigidbodyTest, ColliderMovesWithTheNearestBodyAndIsStaticWithNone) {
  GameObject& root = scene().CreateGameObject("root");
  GameObject& mid = scene().CreateGameObject("mid", &root.transform());
  GameObject& leaf = scene().CreateGameObject("leaf", &mid.transform());
  auto& col = leaf.AddComponent<SphereCollider>();
  EXPECT_EQ(col.attachedRigidbody(), nullptr);
  auto& outer = root.AddComponent<Rigidbody>();
  EXPECT_EQ(col.attachedRigidbody(), &outer);
  auto& inner = mid.AddComponent<Rigidbody>();
  EXPECT_EQ(col.attachedRigidbody(), &inner);
  mid.SetActive(false);
  mid.SetActive(true);
  EXPECT_EQ(col.attachedRigidbody(), &inner);
  inner.setEnabled(false);
  EXPECT_EQ(col.attachedRigidbody(), &outer);
  outer.setEnabled(false);
  EXPECT_EQ(col.attachedRigidbody(), nullptr);
  Step(3);
  EXPECT_EQ(scene().System<PhysicsWorld>().bodyCount(), 0);
}

// Bullet's kinematic velocity is the pose's change over a step; the world skips bodies that
// stood still through one, so every phase of moving, standing and moving again is checked.
TEST_F(RigidbodyTest, KinematicBodyHasItsMotionsVelocityAfterStandingStill) {
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  Rigidbody& pusher = Crate(Vector3(0, 0, 0));
  pusher.setIsKinematic(true);
  Rigidbody& crate = Crate(Vector3(0, 0, 1.0f));  // simulated, in the pusher's way
  const float dt = 0.02f;
  world.FixedStep(dt);  // both join the world where they stand
  struct Phase {
    int steps;
    float move;  // along z per step
  };
  float z = 0.0f;
  for (Phase p : {Phase{3, 0.05f}, Phase{4, 0.0f}, Phase{3, 0.05f}, Phase{3, 0.0f}, Phase{12, 0.05f}}) {
    for (int i = 0; i < p.steps; ++i) {
      z += p.move;
      if (p.move != 0.0f) pusher.transform().setPosition(Vector3(0, 0, z));
      world.FixedStep(dt);
      SCOPED_TRACE(testing::Message() << "z " << z << " step " << i);
      EXPECT_NEAR(pusher.velocity().z, p.move / dt, 1e-3f);
      EXPECT_EQ(pusher.velocity().x, 0.0f);
    }
  }
  // The last run reached the crate and carried it along at the pusher's speed.
  EXPECT_GT(crate.transform().position().z, 1.2f);
  EXPECT_NEAR(crate.velocity().z, 0.05f / dt, 0.5f);
}

TEST_F(RigidbodyTest, StandingKinematicBodyHoldsAFallingOneAndFallsOnceSimulated) {
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  GameObject& floor = scene().CreateGameObject("floor");
  floor.transform().setPosition(Vector3(0, -5, 0));
  floor.AddComponent<BoxCollider>().setSize(Vector3(20, 1, 20));
  Rigidbody& platform = Crate(Vector3(0, 0, 0));
  platform.setIsKinematic(true);
  for (int i = 0; i < 20; ++i) world.FixedStep(0.02f);  // long enough to count as standing
  Rigidbody& crate = Crate(Vector3(0, 1.0f, 0), true);
  auto& log = crate.gameObject().AddComponent<testing_support::ContactLog>();
  for (int i = 0; i < 60; ++i) world.FixedStep(0.02f);
  ASSERT_EQ(log.Count("CollisionEnter crate"), 1);
  const Vector3 hit = log.collisions[0].relativeVelocity;  // the platform's less the crate's
  EXPECT_GT(hit.y, 1.0f);
  EXPECT_NEAR(hit.x, 0.0f, 1e-4f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // resting on top
  EXPECT_EQ(platform.velocity(), Vector3(0.0f));
  platform.setIsKinematic(false);
  platform.setUseGravity(true);
  for (int i = 0; i < 30; ++i) world.FixedStep(0.02f);
  EXPECT_LT(platform.transform().position().y, -1.0f);
  EXPECT_LT(crate.transform().position().y, -0.5f);  // and the crate with it
}

TEST_F(RigidbodyTest, PartMovedOnAStandingKinematicBodyMeetsWhatItReaches) {
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  GameObject& soldier = scene().CreateGameObject("soldier");
  soldier.AddComponent<Rigidbody>().setIsKinematic(true);
  GameObject& arm = scene().CreateGameObject("arm", &soldier.transform());
  arm.AddComponent<BoxCollider>().setSize(Vector3(0.5f));
  Rigidbody& crate = Crate(Vector3(0, 0, 3.0f));
  auto& log = crate.gameObject().AddComponent<testing_support::ContactLog>();
  for (int i = 0; i < 5; ++i) world.FixedStep(0.02f);
  EXPECT_TRUE(log.events.empty());
  arm.transform().setLocalPosition(Vector3(0, 0, 2.7f));  // the body itself stays put
  world.FixedStep(0.02f);
  EXPECT_EQ(log.Count("CollisionEnter arm"), 1);
}

// A contact's velocities are those at the start of the last step: for a body that moved, then
// stood for `standing` steps and was let go before the contact ended.
TEST_F(RigidbodyTest, ContactEndingAfterAKinematicBodyStoppedReportsItsLastStepsVelocity) {
  const float dt = 0.02f;
  for (int standing : {1, 2, 3}) {
    SCOPED_TRACE(standing);
    PhysicsWorld& world = scene().System<PhysicsWorld>();
    Rigidbody& carrier = Crate(Vector3(0, 0, 0));
    carrier.setIsKinematic(true);
    Rigidbody& load = Crate(Vector3(0, 0.5f, 0), true);  // resting on the carrier
    auto& exit = load.gameObject().AddComponent<ExitVelocity>();
    for (int i = 0; i < 10; ++i) world.FixedStep(dt);
    for (int i = 1; i <= 5; ++i) {  // the carrier slides along x
      carrier.transform().setPosition(Vector3(0.01f * i, 0, 0));
      world.FixedStep(dt);
    }
    Vector3 loadVelocity{0.0f};
    for (int i = 0; i < standing; ++i) {
      loadVelocity = load.velocity();
      world.FixedStep(dt);
    }
    carrier.setIsKinematic(false);
    Physics::Raycast(Ray{Vector3(0, 10, 0), Vector3(0, -1, 0)});  // the carrier is rebuilt simulated
    load.gameObject().GetComponent<BoxCollider>()->setEnabled(false);
    ASSERT_EQ(exit.exits, 1);
    const float carrierAtLastStep = standing == 1 ? 0.01f / dt : 0.0f;
    EXPECT_NEAR(exit.velocity.x, carrierAtLastStep - loadVelocity.x, 1e-5f);
    scene().Destroy(carrier.gameObject());
    scene().Destroy(load.gameObject());
    Step();
  }
}

}  // namespace
