#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/camera/CameraShake.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierFixture.h"

namespace {

using engine::Vector3;
using game::SoldierBehaviour;

class SoldierBehaviourTest : public testing_support::SoldierFixture {};

TEST_F(SoldierBehaviourTest, SoldierPlacedInTheSceneIsATowerSoldierWithTheEnemyBonusThatNeverRuns) {
  engine::PlayerPrefs::SetInt("fakeLevel", 8);              // enemy bonus 2
  game::SaveLoadManager::SetCardUpgradedLevel(true, 1, 5);  // must not count
  content::SoldierTemplates templates = content::BuildSoldierTemplates(dataDir_);
  engine::GameObject& go =
      scene().Instantiate(templates.player, layout_.playerTower + Vector3(0, 6, 0), engine::Identity());
  go.GetComponent<game::SoldierType>()->soldierIndex = 1;
  Step();
  auto& s = *go.GetComponent<SoldierBehaviour>();
  EXPECT_TRUE(s.towerSoldier);
  EXPECT_FALSE(s.soldier_Side);
  EXPECT_TRUE(s.soldier_Movement->player) << "side read from the player layer";
  EXPECT_EQ(s.soldierIndex, 1);
  EXPECT_FLOAT_EQ(s.soldier_Combat->maxHealth, s.soldier_Combat->healthValues[1] + 6.0f);
  EXPECT_FLOAT_EQ(s.soldier_Combat->attackValue, s.soldier_Combat->attackValues[1] + 2.0f);
  Vector3 before = s.transform().position();
  s.StartGame();
  s.AttackEnd();
  StepSeconds(1.0);
  EXPECT_FALSE(s.soldier_Movement->move);
  EXPECT_EQ(s.transform().position(), before);
}

TEST_F(SoldierBehaviourTest, TowerSoldierOnTheRoofShootsSoldiersOnTheGround) {
  engine::GameObject& go =
      scene().Instantiate(spawner_->EnemySoldierTemplate, layout_.enemyTower + Vector3(0, 4.5f, 0),
                          spawner_->EnemySoldierTemplate.rotation);
  Step();
  auto& guard = *go.GetComponent<SoldierBehaviour>();
  SoldierBehaviour& attacker = Spawn(0, true, layout_.enemyTower - Vector3(0, 0, 3.5f));
  attacker.soldier_AnimatorController->anim->speed = 0.0f;
  StepSeconds(0.7);
  EXPECT_EQ(guard.enemy_Behaviour.get(), &attacker);
  StepSeconds(1.0);
  EXPECT_LT(Health(attacker), attacker.soldier_Combat->maxHealth);
}

TEST_F(SoldierBehaviourTest, SkillsZeroAndOneKillAtFullHealthAndUnknownSkillsDoNothing) {
  for (int bomb : {0, 1, 5, -1}) {
    SoldierBehaviour& s = Spawn(1, false, {0, 0, 30});
    s.BombEffect(bomb, 0.0f);
    EXPECT_EQ(s.isDead, bomb == 0 || bomb == 1) << "bomb " << bomb;
    EXPECT_FLOAT_EQ(Health(s), s.soldier_Combat->maxHealth) << "bomb " << bomb;
  }
}

TEST_F(SoldierBehaviourTest, PoisonSlowsAndEndsInDeathAboutOnceInTenOtherwiseSpeedFourAgain) {
  std::vector<engine::Ref<SoldierBehaviour>> poisoned;
  for (int i = 0; i < 150; ++i) {
    SoldierBehaviour& s =
        Spawn(1, true, {static_cast<float>(i % 12) - 6.0f, 0, 20.0f + 6.0f * static_cast<float>(i / 12)});
    s.soldier_Movement->speed = 7.0f;  // poison ends at 4, whatever the template said
    s.Poisoned(1.0f);
    poisoned.emplace_back(&s);
  }
  EXPECT_FLOAT_EQ(poisoned[0]->soldier_Movement->speed, 2.0f);
  EXPECT_EQ(poisoned[0]->soldier_HeadParticle->IsShown("Poison"), true);
  StepSeconds(1.9);
  for (const auto& s : poisoned) ASSERT_FALSE(s->isDead) << "no poison ends before 2 s";
  StepSeconds(2.3);  // every wait (2, 3 or 4 s) is over
  int dead = 0;
  for (const auto& s : poisoned) {
    if (!s || s->isDead) {
      ++dead;
      continue;
    }
    EXPECT_FLOAT_EQ(s->soldier_Movement->speed, 4.0f);
    EXPECT_EQ(BodyMaterial(*s), s->soldier_Type->soldierPoisonMats[0]);
    EXPECT_FLOAT_EQ(Health(*s), s->soldier_Combat->maxHealth - 1.0f);
  }
  EXPECT_GE(dead, 5);
  EXPECT_LE(dead, 30);
}

TEST_F(SoldierBehaviourTest, StunThenPoisonNeverScansAgainAndPoisonThenStunStaysPoisoned) {
  SoldierBehaviour& stunned = Spawn(0, true, {-3, 0, 20});
  SoldierBehaviour& slowed = Spawn(0, true, {3, 0, 20});
  engine::Ref<SoldierBehaviour> stunnedRef(&stunned);
  stunned.Stun(true, 0.0f);
  StepSeconds(1.0);
  stunned.Poisoned(0.0f);
  slowed.Poisoned(0.0f);
  StepSeconds(1.0);
  slowed.Stun(true, 0.0f);
  // Harmless enemies right in front of both from now on.
  SoldierBehaviour& left = Spawn(0, false, {-3, 0, 22});
  SoldierBehaviour& right = Spawn(0, false, {3, 0, 22});
  left.soldier_AnimatorController->anim->speed = right.soldier_AnimatorController->anim->speed = 0.0f;
  engine::Ref<SoldierBehaviour> rightRef(&right);
  StepSeconds(0.9);  // the first stun would have ended 0.9 s ago; the poison has not ended yet
  EXPECT_TRUE(stunned.soldier_AttackControl->stunned);
  EXPECT_FALSE(stunned.soldier_AttackControl->onAttack) << "a stunned soldier takes no target";
  float leftHealth = Health(left);
  StepSeconds(6.0);
  EXPECT_FLOAT_EQ(Health(left), leftHealth) << "never shot at";
  if (stunnedRef) {  // unless its poison ended in the one death in ten
    EXPECT_TRUE(stunned.soldier_AttackControl->stunned);
    EXPECT_FALSE(stunned.soldier_AttackControl->onAttack);
    EXPECT_FLOAT_EQ(stunned.soldier_Movement->speed, 4.0f);
  }
  ASSERT_FALSE(slowed.isDead) << "the stun took the slot: no death draw";
  EXPECT_FALSE(slowed.soldier_AttackControl->stunned);
  EXPECT_TRUE(!rightRef || rightRef->isDead || Health(right) < right.soldier_Combat->maxHealth)
      << "once the stun is over it scans and shoots";
  EXPECT_FLOAT_EQ(slowed.soldier_Movement->speed, 2.0f);
  EXPECT_EQ(BodyMaterial(slowed), slowed.soldier_Type->soldierPoisonMats[1]);
}

TEST_F(SoldierBehaviourTest, SettledSoldierLosesTwoThirdsOfAShotButFullSkillDamage) {
  SoldierBehaviour& s = Spawn(1, true, {0, 0, 20});
  float full = Health(s);
  s.SetTrench(true);
  EXPECT_TRUE(s.soldier_HeadParticle->IsShown("TrenchShield"));
  s.Defence(100.0f, 3.0f);
  EXPECT_FLOAT_EQ(Health(s), full - 2.0f);
  s.Poisoned(1.5f);
  s.Stun(true, 1.5f);
  s.ShieldBroke(1.5f);
  EXPECT_FLOAT_EQ(Health(s), full - 6.5f);
  EXPECT_FLOAT_EQ(s.soldier_Combat->defenceValue, 0.0f);
  s.SetTrench(false);
  s.Defence(100.0f, 3.0f);
  EXPECT_FLOAT_EQ(Health(s), full - 9.5f);
}

TEST_F(SoldierBehaviourTest, DamageReachesOnlyTheTowerAndAttackOnlySoldiersAndTheTowerIsTheFallback) {
  // Right in front of the enemy tower, with an enemy soldier beside it.
  Vector3 front = layout_.enemyTower - Vector3(0, 0, 4.0f);
  SoldierBehaviour& shooter = Spawn(1, true, front);
  SoldierBehaviour& victim = Spawn(0, false, front + Vector3(0.5f, 0, 1.0f));
  shooter.soldier_Combat->damageValue = 7.5f;
  shooter.soldier_Combat->attackValue = 2.0f;
  shooter.soldier_AnimatorController->anim->speed = 0.0f;  // shots by hand only
  victim.soldier_AnimatorController->anim->speed = 0.0f;
  StepSeconds(0.5);  // targeting starts
  StepSeconds(0.2);  // the tower at once, the soldier 0.1 s later
  ASSERT_EQ(shooter.tower_Behaviour.get(), enemyTower_);
  ASSERT_EQ(shooter.enemy_Behaviour.get(), &victim);
  int towerHealth = enemyTower_->GetCurrentHealth();
  float victimHealth = Health(victim);
  shooter.soldier_Combat->AttackEnemy();
  EXPECT_EQ(enemyTower_->GetCurrentHealth(), towerHealth);
  EXPECT_FLOAT_EQ(Health(victim), victimHealth - 2.0f);
  victim.Dead();
  shooter.soldier_Combat->AttackEnemy();
  EXPECT_EQ(enemyTower_->GetCurrentHealth(), towerHealth - 7);
  EXPECT_FLOAT_EQ(Health(victim), victimHealth - 2.0f);
}

TEST_F(SoldierBehaviourTest, KillingShotLeavesSparksAndBloodNearTheBodyAndShakesTheCamera) {
  auto& shake = scene().CreateGameObject("CameraRig").AddComponent<game::CameraShake>();
  SoldierBehaviour& s = Spawn(0, false, {2, 0, 30});
  s.Defence(0.0f, 1.0f);
  EXPECT_EQ(shake.startingIntensity, 0.0f) << "a wound does not shake";
  s.Defence(0.0f, 10000.0f);  // more than any kind's health
  EXPECT_FLOAT_EQ(shake.startingIntensity, 1.2f);
  EXPECT_FLOAT_EQ(shake.shakeTimerTotal, 0.2f);
  for (const char* name : {"DeathSparks", "Blood"}) {
    engine::GameObject* fx = scene().Find(name);
    ASSERT_NE(fx, nullptr) << name;
    Vector3 d = fx->transform().position() - Vector3(2, 0, 30);
    EXPECT_TRUE(d.x >= -0.4f && d.x <= 0.39f && d.y >= -2.0f && d.y <= 1.9f && d.z == 0.0f) << name;
    EXPECT_EQ(fx->transform().parent(), nullptr) << name;
  }
}

TEST_F(SoldierBehaviourTest, DeathRagdollsTheBodyHidesItsEffectsAndRemovesItTwoSecondsLater) {
  SoldierBehaviour& s = Spawn(4, true, {0, 0, 20}, true);
  s.SetTrench(true);
  s.Defence(0.0f, 1.0f);
  engine::Ref<engine::GameObject> body(&s.gameObject());
  s.Dead();
  EXPECT_TRUE(s.isDead);
  EXPECT_FALSE(s.soldier_Movement->enabled());
  EXPECT_FALSE(s.soldier_AttackControl->enabled());
  EXPECT_FALSE(s.soldier_Combat->healthCanvas->activeSelf());
  EXPECT_FALSE(s.soldier_HeadParticle->IsShown("TrenchShield"));
  EXPECT_FALSE(s.soldier_Combat->FirethrowerParticles[0]->activeSelf());
  EXPECT_FALSE(s.soldier_AnimatorController->anim->enabled());
  EXPECT_EQ(BodyMaterial(s), s.soldier_Type->soldierAllDeadMats[0]);
  StepSeconds(1.9);
  ASSERT_TRUE(body);
  StepSeconds(0.2);
  EXPECT_FALSE(body);
}

}  // namespace
