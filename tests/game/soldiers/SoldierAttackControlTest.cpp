/*
 * Places soldiers on the field, lets time run and checks whom they attack and where a commander's
 * aura shows. Spawn takes the kind, the side and the position; kind 2 is the commander. An attack
 * builds up in stages: the search starts after half a second, onAttack is set once an enemy is in
 * the box, and enemy_Behaviour follows a tenth of a second later. After that the target is looked
 * at again when a shot is made, so several tests call AttackEnemy themselves.
 */
#include <gtest/gtest.h>

#include "game/soldiers/SoldierFixture.h"

namespace {

using engine::Vector3;
using game::SoldierBehaviour;

class SoldierAttackControlTest : public testing_support::SoldierFixture {
 protected:
  // Freezes the soldier's animation to keep it from shooting, while its search for targets goes
  // on. Nobody then dies before the checks.
  static void HoldFire(SoldierBehaviour& s) { s.soldier_AnimatorController->anim->speed = 0.0f; }
};

TEST_F(SoldierAttackControlTest, NoTargetInTheFirstHalfSecondThenTheEnemyAfterAFurtherTenth) {
  SoldierBehaviour& a = Spawn(0, true, {0, 0, 20});
  SoldierBehaviour& b = Spawn(0, false, {0, 0, 23});
  HoldFire(a);
  HoldFire(b);
  StepSeconds(0.45);
  EXPECT_FALSE(a.soldier_AttackControl->onAttack);
  EXPECT_FALSE(b.soldier_AttackControl->onAttack);
  // Now at 0.55 s: the search has found the enemy, but the tenth of a second before taking it is
  // still running. At 0.65 s it is over.
  StepSeconds(0.1);
  EXPECT_TRUE(a.soldier_AttackControl->onAttack) << "found";
  EXPECT_FALSE(a.enemy_Behaviour) << "taken only after the delay";
  StepSeconds(0.1);
  EXPECT_EQ(a.enemy_Behaviour.get(), &b);
  EXPECT_EQ(b.enemy_Behaviour.get(), &a);
  EXPECT_TRUE(AnimBool(a, "Attack"));
  EXPECT_FALSE(a.soldier_Movement->move);
}

TEST_F(SoldierAttackControlTest, EnemyLeavingTheBoxDuringTheDelayIsStillAttackedWhereverItGoes) {
  SoldierBehaviour& a = Spawn(0, true, {0, 0, 20});
  // Gets the soldier past its first half second alone, so that the enemy is noticed in the very
  // next step.
  StepSeconds(0.6);
  SoldierBehaviour& b = Spawn(0, false, {0, 0, 23});
  HoldFire(b);
  Step();
  ASSERT_TRUE(a.soldier_AttackControl->onAttack);
  // Moved 25 away while the delay is still running, before the target is taken.
  b.transform().setPosition({0, 0, 45});
  StepSeconds(0.2);
  EXPECT_EQ(a.enemy_Behaviour.get(), &b);
  float before = Health(b);
  StepSeconds(2.0);
  EXPECT_LT(Health(b), before) << "shot at far outside the box";
}

TEST_F(SoldierAttackControlTest, DeadSoldiersAreNeverTargetsAndABoxOfDeadEndsTheAttackAtTheNextShot) {
  SoldierBehaviour& a = Spawn(0, true, {0, 0, 20});
  SoldierBehaviour& corpse = Spawn(0, false, {0, 0, 22});
  corpse.Dead();
  StepSeconds(1.0);
  EXPECT_FALSE(a.soldier_AttackControl->onAttack);

  SoldierBehaviour& b = Spawn(0, true, {-4, 0, 20});
  // This pair stands apart from the first, and here the enemy dies after it has become the target.
  SoldierBehaviour& c = Spawn(0, false, {-4, 0, 22});
  HoldFire(b);
  HoldFire(c);
  StepSeconds(0.7);
  ASSERT_EQ(b.enemy_Behaviour.get(), &c);
  c.Dead();
  Step();
  // A body still counts as being in the box, so the attack goes on until a shot finds nobody
  // alive.
  EXPECT_TRUE(b.soldier_AttackControl->onAttack) << "the box is not empty";
  b.soldier_Combat->AttackEnemy();
  EXPECT_FALSE(b.soldier_AttackControl->onAttack);
  EXPECT_FALSE(AnimBool(b, "Attack"));
}

TEST_F(SoldierAttackControlTest, CommanderAuraShowsOnItselfAndOnNeighboursWithTheCommanderInTheirBox) {
  // Alone, and among a crowd of commanders elsewhere.
  for (int others : {0, 30}) {
    // Thirty commanders make five rows of six, at z 60 to 68. The group under test then stands at
    // z 120, well away from them.
    for (int i = 0; i < others; ++i) Spawn(2, true, {static_cast<float>(i % 6) - 3.0f, 0, 60.0f + (i / 6) * 2.0f});
    float z = others ? 120.0f : 20.0f;
    SoldierBehaviour& commander = Spawn(2, true, {0, 0, z});
    SoldierBehaviour& near = Spawn(0, true, {1, 0, z + 1});
    SoldierBehaviour& far = Spawn(0, true, {5, 0, z + 20});
    SoldierBehaviour& rival = Spawn(0, false, {-5, 0, z + 1});  // the other side's soldiers get nothing
    StepSeconds(0.6);
    EXPECT_TRUE(commander.soldier_HeadParticle->IsShown("CommanderBuff")) << others;
    EXPECT_TRUE(near.soldier_HeadParticle->IsShown("CommanderBuff")) << others;
    EXPECT_FALSE(far.soldier_HeadParticle->IsShown("CommanderBuff")) << others;
    EXPECT_FALSE(rival.soldier_HeadParticle->IsShown("CommanderBuff")) << others;
    // Read while the aura is on and compared once it is gone, which would show any bonus.
    float damage = near.soldier_Combat->damageValue;
    near.Stun(true, 0.0f);
    commander.Dead();
    Step();
    EXPECT_FALSE(near.soldier_HeadParticle->IsShown("CommanderBuff")) << "kept up to date while stunned, " << others;
    EXPECT_FLOAT_EQ(near.soldier_Combat->damageValue, damage) << "the aura changes no value";
    // Clears both sides so that the next round does not start among living soldiers of this one.
    spawner_->KillAllSoldiers(true);
    spawner_->KillAllSoldiers(false);
    StepSeconds(2.1);
  }
}

// Soldiers are found in the order they were made: b, c, d. The first choice is the last one alive,
// c; once c is dead the shot takes the first one alive, b.
TEST_F(SoldierAttackControlTest, TheLastLivingEnemyFoundIsTheTargetAndTheFirstLivingOneTheNext) {
  SoldierBehaviour& a = Spawn(0, true, {0, 0, 20});
  SoldierBehaviour& b = Spawn(0, false, {-1, 0, 22});
  SoldierBehaviour& c = Spawn(0, false, {1, 0, 23});
  SoldierBehaviour& d = Spawn(0, false, {0, 0, 24});
  d.Dead();
  for (SoldierBehaviour* s : {&a, &b, &c}) HoldFire(*s);
  StepSeconds(0.7);
  EXPECT_EQ(a.enemy_Behaviour.get(), &c) << "the dead one made last is passed over";
  c.Dead();
  a.soldier_Combat->AttackEnemy();
  EXPECT_EQ(a.enemy_Behaviour.get(), &b) << "after a kill the first living one found";
  EXPECT_TRUE(a.soldier_AttackControl->onAttack);
}

TEST_F(SoldierAttackControlTest, CommanderAuraMovesWithTheCommander) {
  SoldierBehaviour& commander = Spawn(2, true, {0, 0, 20});
  SoldierBehaviour& first = Spawn(0, true, {1, 0, 21});
  SoldierBehaviour& second = Spawn(0, true, {-3, 0, 60});
  StepSeconds(0.6);
  ASSERT_TRUE(first.soldier_HeadParticle->IsShown("CommanderBuff"));
  ASSERT_FALSE(second.soldier_HeadParticle->IsShown("CommanderBuff"));
  // Leaves the first soldier's box and enters the second's; one step has to be enough for both to
  // notice.
  commander.transform().setPosition({-3, 0, 61});
  Step();
  EXPECT_FALSE(first.soldier_HeadParticle->IsShown("CommanderBuff"));
  EXPECT_TRUE(second.soldier_HeadParticle->IsShown("CommanderBuff"));
  commander.transform().setPosition({-0.8f, 0, 60});  // its body reaches 0.1 into the box
  Step();
  EXPECT_TRUE(second.soldier_HeadParticle->IsShown("CommanderBuff"));
  // A commander put on another side's layer counts for that side from then on, where it stands.
  SoldierBehaviour& turned = Spawn(2, false, {-3, 0, 100});
  SoldierBehaviour& third = Spawn(0, true, {-2, 0, 101});
  StepSeconds(0.6);
  ASSERT_FALSE(third.soldier_HeadParticle->IsShown("CommanderBuff"));
  // The layer decides the side, so taking over the first commander's layer is enough, without any
  // move.
  turned.gameObject().setLayer(commander.gameObject().layer());
  Step();
  EXPECT_TRUE(third.soldier_HeadParticle->IsShown("CommanderBuff"));
  // Overlap is judged by the collider and not the centre: the commander stays where it is, but its
  // smaller body no longer reaches the box.
  commander.gameObject().GetComponent<engine::BoxCollider>()->setSize(
      {0.1f, 1.8f, 0.1f});  // no longer, where it stands
  Step();
  EXPECT_FALSE(second.soldier_HeadParticle->IsShown("CommanderBuff"));
}

}  // namespace
