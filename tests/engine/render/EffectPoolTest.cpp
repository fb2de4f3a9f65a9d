#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/AutoDestroyWhenDone.h"
#include "engine/render/EffectPool.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class EffectPoolTest : public testing_support::EngineFixture {
 protected:
  // A 0.1 s burst whose particles live 0.2 s: done 0.3 s after it starts.
  std::shared_ptr<const Template> Flash() {
    auto t = std::make_shared<Template>();
    t->name = "Flash";
    t->build = [this](GameObject& root) {
      ++builds;
      ParticleSystem& ps = root.AddComponent<ParticleSystem>();
      ps.duration = 0.1f;
      ps.startLifetime = 0.2f;
      ps.emissionRate = 0.0f;
      ps.burstCount = 6;
      root.AddComponent<AutoDestroyWhenDone>();
    };
    return t;
  }
  EffectPool& pool() { return scene().System<EffectPool>(); }
  int builds = 0;
};

TEST_F(EffectPoolTest, FinishedCopiesArePutAwayAndWokenInsteadOfBuilt) {
  const auto flash = Flash();
  Ref<GameObject> a = &pool().Play(flash, Vector3(1, 0, 0), Identity());
  Step(10);
  Ref<GameObject> b = &pool().Play(flash, Vector3(2, 0, 0), Identity());
  EXPECT_EQ(builds, 2);
  Step(10);  // a has finished, b still shows: the older is put away first
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(pool().playing(flash), 1u);
  EXPECT_EQ(pool().waiting(flash), 1u);

  // Woken where it is asked for, playing from the start as a new copy would.
  const Quaternion turn = Euler(0.0f, 90.0f, 0.0f);
  GameObject& again = pool().Play(flash, Vector3(5, 1, 3), turn);
  EXPECT_EQ(&again, a.get());
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(again.activeInHierarchy());
  EXPECT_EQ(again.transform().position(), Vector3(5, 1, 3));
  const ParticleSystem& ps = *again.GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FLOAT_EQ(ps.time(), 0.0f);
  EXPECT_EQ(ps.particleCount(), 6);

  // The pool, not the copy's AutoDestroyWhenDone, decides: finished copies stay to be reused.
  Step(40);
  EXPECT_TRUE(a && b);
  EXPECT_EQ(pool().waiting(flash), 2u);
  EXPECT_EQ(pool().playing(flash), 0u);
}

TEST_F(EffectPoolTest, ACopyDestroyedElsewhereIsNeitherWokenNorWaitedFor) {
  const auto flash = Flash();
  Ref<GameObject> first = &pool().Play(flash, Vector3(0.0f), Identity());
  Ref<GameObject> second = &pool().Play(flash, Vector3(0.0f), Identity());
  scene().Destroy(*first);
  Step(30);
  ASSERT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->activeSelf());  // not held up behind the removed one
  scene().Destroy(*second);
  Step();
  GameObject& fresh = pool().Play(flash, Vector3(0.0f), Identity());
  EXPECT_EQ(builds, 3);
  EXPECT_TRUE(fresh.activeInHierarchy());
  EXPECT_EQ(pool().waiting(flash), 0u);
}

}  // namespace
