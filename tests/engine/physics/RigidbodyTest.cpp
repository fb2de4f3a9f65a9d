#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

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

}  // namespace
