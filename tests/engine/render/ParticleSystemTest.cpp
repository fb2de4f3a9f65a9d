#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/AutoDestroyWhenDone.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  ParticleSystem& Make(bool loop) {
    ParticleSystem& ps = scene().CreateGameObject("fx").AddComponent<ParticleSystem>();
    ps.duration = 0.5f;
    ps.loop = loop;
    ps.startLifetime = 0.25f;
    ps.emissionRate = 20.0f;
    ps.burstCount = 5;
    return ps;
  }
};

TEST_F(ParticleSystemTest, OneShotPlaysUntilItsLastParticleDies) {
  ParticleSystem& ps = Make(false);
  EXPECT_TRUE(ps.isPlaying());  // played on awake
  Step(6);                      // 0.1 s: the burst plus rate particles at 0, .05, .1
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_EQ(ps.particleCount(), 5 + 3);
  Step(33);  // 0.65 s: emission over at 0.5, the last particle (born at 0.45) still alive
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_GT(ps.particleCount(), 0);
  Step(9);  // 0.8 s: everything is past 0.5 + 0.25
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopPlaysUntilStoppedThenItsParticlesFinish) {
  ParticleSystem& ps = Make(true);
  Step(300);
  EXPECT_TRUE(ps.isPlaying());
  // Steady state: 20 per second living 0.25 s, plus the latest cycle's burst if still alive.
  EXPECT_GE(ps.particleCount(), 5);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_FALSE(ps.isStopped());
  Step(16);
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  Step();
  EXPECT_GT(ps.particleCount(), 0);
  ps.Stop(true);  // cleared: gone at once
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, ParticlesFollowFromTimeAndSeedWithoutTouchingTheGameRandom) {
  ParticleSystem& a = Make(true);
  ParticleSystem& b = Make(true);
  for (ParticleSystem* ps : {&a, &b}) {
    ps->shapeRadius = 0.5f;
    ps->startSpeed = 3.0f;
    ps->seed = 77;
  }
  Random::InitState(123);
  uint32_t expected = Random::NextUInt();
  Random::InitState(123);
  Step(20);
  std::vector<ParticleSystem::Particle> pa, pb;
  a.GetParticles(pa);
  b.GetParticles(pb);
  ASSERT_FALSE(pa.empty());
  ASSERT_EQ(pa.size(), pb.size());
  for (size_t i = 0; i < pa.size(); ++i) {
    EXPECT_EQ(pa[i].position, pb[i].position);
    // Born within the radius, moving straight out at the start speed.
    EXPECT_LE(glm::length(pa[i].position), 0.5f + 3.0f * pa[i].age + 1e-4f);
    EXPECT_LT(pa[i].age, 0.25f);
    EXPECT_GE(pa[i].normalizedAge, 0.0f);
  }
  EXPECT_EQ(Random::NextUInt(), expected);

  b.seed = 78;
  b.GetParticles(pb);
  EXPECT_NE(pa[0].position, pb[0].position);
}

TEST_F(ParticleSystemTest, EffectTemplateRemovesItselfOnceItsSystemsFinish) {
  Template hit{"HitEffect", Vec3::zero, Identity(), Vec3::one, [](GameObject& root) {
                 root.AddComponent<AutoDestroyWhenDone>();
                 for (float lifetime : {0.2f, 0.6f}) {
                   GameObject& child = root.scene().CreateGameObject("burst", &root.transform());
                   ParticleSystem& ps = child.AddComponent<ParticleSystem>();
                   ps.duration = 0.1f;
                   ps.startLifetime = lifetime;
                   ps.emissionRate = 0.0f;
                   ps.burstCount = 8;
                 }
               }};
  Ref<GameObject> fx = &scene().Instantiate(hit, Vector3(1, 0, 2), Identity());
  Step(36);  // 0.6 s: the short burst is over, the long one still shows
  ASSERT_TRUE(fx);
  Step(12);  // 0.8 s: both done, removed at the end of the frame that noticed
  EXPECT_FALSE(fx);

  // An effect waiting to be played is not done.
  Template idle{"Idle", Vec3::zero, Identity(), Vec3::one, [](GameObject& root) {
                  root.AddComponent<AutoDestroyWhenDone>();
                  root.AddComponent<ParticleSystem>().playOnAwake = false;
                }};
  Ref<GameObject> waiting = &scene().Instantiate(idle);
  Step(30);
  ASSERT_TRUE(waiting);
  waiting->GetComponent<ParticleSystem>()->Play();
  Step(110);  // a second of emission and a second of lifetime
  ASSERT_TRUE(waiting);
  Step(20);
  EXPECT_FALSE(waiting);
}

}  // namespace
