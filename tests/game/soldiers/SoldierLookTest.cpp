#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/soldiers/SoldierFixture.h"
#include "game/soldiers/SoldierRagdoll.h"

namespace {

using engine::Vector3;
using game::SoldierBehaviour;

class SoldierLookTest : public testing_support::SoldierFixture {};

TEST_F(SoldierLookTest, EachKindShowsItsSkinAndGunAndPlaysItsGunIndex) {
  const int gunIndex[5] = {0, 1, 0, 1, 2};
  for (int kind = 0; kind < 5; ++kind) {
    SoldierBehaviour& s = Spawn(kind, kind % 2 == 0, {0, 0, 20});
    const game::SoldierType& t = *s.soldier_Type;
    EXPECT_EQ(s.soldier_AnimatorController->anim->GetInteger("GunIndex"), gunIndex[kind]) << "kind " << kind;
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(t.SoldierSkins[k]->activeSelf(), k == kind) << "kind " << kind << " skin " << k;
      EXPECT_EQ(t.SoldierGuns[k]->activeSelf(), k == kind) << "kind " << kind << " gun " << k;
    }
    EXPECT_EQ(t.soldierAllMats[1], t.SoldierSkins[kind]->GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(t.ParticlePose->name(), "Muzzle");
    s.Dead();
  }
  EXPECT_EQ(game::SoldierAnimatorController::GunIndexFor(7), 0);
}

TEST_F(SoldierLookTest, HitFlashReturnsToThePoisonedLookAndAfterDeathToTheDeadLook) {
  SoldierBehaviour& s = Spawn(1, true, {0, 0, 20});
  const game::SoldierType& t = *s.soldier_Type;
  s.Poisoned(1.0f);
  EXPECT_EQ(BodyMaterial(s), t.soldierHitMats);
  Step(6);
  EXPECT_EQ(BodyMaterial(s), t.soldierPoisonMats[1]);
  s.Defence(0.0f, 1.0f);
  s.Dead();
  s.HitEffect();
  EXPECT_EQ(BodyMaterial(s), t.soldierHitMats);
  Step(6);
  EXPECT_EQ(BodyMaterial(s), t.soldierAllDeadMats[0]);
  EXPECT_EQ(t.soldierAllMats[1]->material, t.soldierAllDeadMats[1]);
}

TEST_F(SoldierLookTest, TimedHeadEffectsLastThreeSecondsAndGiveWayToTheNextOneBesideTheOnOffOnes) {
  SoldierBehaviour& a = Spawn(0, true, {-3, 0, 20});
  SoldierBehaviour& b = Spawn(0, true, {3, 0, 20});
  auto& ha = *a.soldier_HeadParticle;
  auto& hb = *b.soldier_HeadParticle;
  a.SetTrench(true);
  ha.PlaySelectedParticle("Poison");
  hb.PlaySelectedParticle("Poison");
  StepSeconds(2.0);
  ha.PlaySelectedParticle("Poison");
  hb.PlaySelectedParticle("Stun");
  EXPECT_FALSE(hb.IsShown("Poison"));
  EXPECT_TRUE(hb.IsShown("Stun"));
  StepSeconds(2.5);
  EXPECT_TRUE(ha.IsShown("Poison")) << "3 s from the second poison";
  EXPECT_TRUE(ha.IsShown("TrenchShield"));
  StepSeconds(0.6);
  EXPECT_FALSE(ha.IsShown("Poison"));
  EXPECT_FALSE(hb.IsShown("Stun"));
  EXPECT_TRUE(ha.IsShown("TrenchShield"));
  ha.PlaySelectedParticle("NoSuchEffect");
  ha.ParticleOpenClose(true, "NoSuchEffect");
  EXPECT_TRUE(ha.IsShown("TrenchShield"));
}

TEST_F(SoldierLookTest, ShieldBreakHidesEverySkinButKeepsTheGun) {
  SoldierBehaviour& s = Spawn(3, true, {0, 0, 20});
  s.ShieldBroke(0.0f);
  for (engine::GameObject* skin : s.soldier_Type->SoldierSkins) EXPECT_FALSE(skin->activeSelf());
  EXPECT_TRUE(s.soldier_Type->SoldierGuns[3]->activeSelf());
  EXPECT_TRUE(s.soldier_HeadParticle->IsShown("ShieldBroke"));
}

TEST_F(SoldierLookTest, DeathHandsTheBodyPartsAndTheGunToPhysics) {
  SoldierBehaviour& s = Spawn(0, true, {0, 0, 20});
  auto& parts = s.soldier_Ragdoll->ragdollgo;
  ASSERT_GE(parts.size(), 11u);
  for (engine::GameObject* p : parts) EXPECT_FALSE(p->GetComponent<engine::Collider>()->enabled());
  Vector3 head = parts[10]->transform().position();
  s.Dead();
  for (engine::GameObject* p : parts) {
    auto* rb = p->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(rb->enabled() && !rb->isKinematic() && rb->useGravity());
    EXPECT_TRUE(p->GetComponent<engine::Collider>()->enabled());
  }
  EXPECT_FALSE(s.soldier_Type->gunRb->isKinematic());
  StepSeconds(0.5);
  Vector3 fallen = parts[10]->transform().position();
  EXPECT_LT(fallen.y, head.y - 0.3f);
  EXPECT_LT(fallen.z, head.z) << "pushed back towards its own base";
}

}  // namespace
