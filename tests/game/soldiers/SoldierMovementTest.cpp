#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/soldiers/SoldierFixture.h"

namespace {

using engine::Vector3;
using game::SoldierBehaviour;
using game::SoldierMovement;

class SoldierMovementTest : public testing_support::SoldierFixture {
 protected:
  // A trench line across the field: a trigger volume tagged "Trenches".
  game::TrenchesControl& MakeTrench(float z, bool pass = false) {
    engine::GameObject& go = scene().CreateGameObject("Trench");
    go.setTag("Trenches");
    go.setLayer(11);
    go.transform().setPosition({0, 0, z});
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.setSize({16.0f, 2.0f, 1.0f});
    box.setIsTrigger(true);
    auto& trench = go.AddComponent<game::TrenchesControl>();
    trench.pass = pass;
    return trench;
  }
  // A soldier made as the spawner makes one, with a chosen lane and first direction.
  SoldierBehaviour& Create(bool side, float laneX, Vector3 direction, Vector3 at) {
    const engine::Template& t = side ? spawner_->SoldierTemplate : spawner_->EnemySoldierTemplate;
    engine::GameObject& go = scene().Instantiate(t, at, t.rotation);
    auto& s = *go.GetComponent<SoldierBehaviour>();
    s.CreateSoldier(0, side, laneX, direction);
    return s;
  }
  static engine::Quaternion Facing(const SoldierBehaviour& s) {
    return s.soldier_Movement->stickman->transform().localRotation();
  }
  static bool Near(engine::Quaternion a, engine::Quaternion b) { return std::abs(glm::dot(a, b)) > 0.9999f; }
};

TEST_F(SoldierMovementTest, FirstMoveReachesItsLaneOrStopsExactlyAtTheFieldSide) {
  struct Case {
    bool side;
    float lane;
    Vector3 dir;
    float expectX;
  } cases[] = {
      {true, 0.0f, {0, 0, 1}, 0.0f},   {false, 0.0f, {0, 0, 1}, 0.0f}, {true, 2.3f, {1, 0, 1}, 2.3f},
      {false, 2.3f, {-1, 0, 1}, 2.3f}, {true, 8.0f, {1, 0, 1}, 6.0f},  {true, -9.0f, {-1, 0, 1}, -6.0f},
      {false, 7.0f, {-1, 0, 1}, 6.0f},
  };
  std::vector<SoldierBehaviour*> soldiers;
  for (const Case& c : cases)
    soldiers.push_back(&Create(c.side, c.lane, c.dir, {0, 0, c.side ? 0.0f : 50.0f}));
  Step();
  EXPECT_FALSE(soldiers[0]->soldier_Movement->firstMove) << "lane 0 is reached at once";
  StepSeconds(3.0);
  for (size_t i = 0; i < soldiers.size(); ++i) {
    SoldierMovement& m = *soldiers[i]->soldier_Movement;
    EXPECT_FALSE(m.firstMove) << "case " << i;
    EXPECT_EQ(soldiers[i]->transform().position().x, cases[i].expectX) << "case " << i;
    EXPECT_TRUE(Near(Facing(*soldiers[i]), engine::Identity()))
        << "faces forward once on its lane, case " << i;
    float z = soldiers[i]->transform().position().z;
    EXPECT_TRUE(cases[i].side ? z > 8.0f : z < 42.0f) << "runs on towards the other base, case " << i;
  }
}

TEST_F(SoldierMovementTest, RunningIntoATrenchSlidesThreeUnitsDownAndTheLeaveOrderHopsTwoAndAHalf) {
  game::TrenchesControl& trench = MakeTrench(10.0f);
  SoldierBehaviour& s = Spawn(0, true, {1.0f, 0, 6.0f}, true);
  SoldierMovement& m = *s.soldier_Movement;
  StepSeconds(1.2);
  ASSERT_TRUE(m.in_Trenches);
  EXPECT_EQ(m.currentTrenches.get(), &trench);
  EXPECT_EQ(trench.GetSoldierCount(), 1);
  EXPECT_TRUE(trench.trenchesOwnerPlayer);
  float entryZ = m.targetPosTrench.z - 3.0f;
  EXPECT_NEAR(entryZ, 9.2f, 0.1f) << "entered as its body touched the volume";
  StepSeconds(2.0);
  EXPECT_EQ(s.transform().position(), Vector3(1.0f, -1.0f, entryZ + 3.0f));
  EXPECT_TRUE(m.AddedBuff);
  EXPECT_TRUE(s.soldier_Combat->inTrench);
  EXPECT_FALSE(m.move);
  trench.UpButtonEvent();
  EXPECT_EQ(trench.GetSoldierCount(), 0);
  EXPECT_TRUE(AnimBool(s, "Climb"));
  StepSeconds(0.65);  // the climb clip's up event starts the jump
  EXPECT_GT(s.transform().position().y, -1.0f);
  EXPECT_TRUE(s.soldier_Combat->inTrench) << "covered until it lands";
  StepSeconds(1.0);
  EXPECT_FALSE(s.soldier_Combat->inTrench);
  EXPECT_FALSE(AnimBool(s, "Climb"));
  EXPECT_TRUE(m.move);
  EXPECT_GT(s.transform().position().z, entryZ + 5.5f) << "landed 2.5 on and ran on";
  EXPECT_EQ(s.transform().position().y, 0.0f);
}

TEST_F(SoldierMovementTest, PassModeSendsEveryArrivalOnTowardsHigherZEnemiesIncluded) {
  game::TrenchesControl& trench = MakeTrench(30.0f, true);
  SoldierBehaviour& enemy = Spawn(0, false, {2.0f, 0, 34.0f}, true);
  SoldierMovement& m = *enemy.soldier_Movement;
  StepSeconds(1.0);
  ASSERT_TRUE(m.in_Trenches);
  EXPECT_FALSE(trench.trenchesOwnerPlayer);
  StepSeconds(2.0);
  EXPECT_EQ(m.direction, 1);
  EXPECT_EQ(trench.GetSoldierCount(), 0);
  EXPECT_TRUE(Near(Facing(enemy), engine::LookRotation(engine::Vec3::back))) << "its root faces lower z";
  StepSeconds(3.0);
  EXPECT_GT(enemy.transform().position().z, 32.0f) << "back out of the trench, up the field";
}

TEST_F(SoldierMovementTest, LeaveOrderDuringTheSlideCompletesTheSlideBeforeTheJump) {
  game::TrenchesControl& trench = MakeTrench(40.0f);  // entered by hand, away from its volume
  SoldierBehaviour& s = Spawn(0, true, {0, 0, 5.0f});
  SoldierMovement& m = *s.soldier_Movement;
  m.EnterTrench(&trench);
  Vector3 slideEnd = m.targetPosTrench;
  EXPECT_EQ(slideEnd, Vector3(0, -1.0f, 8.0f));
  Step(10);
  float midZ = s.transform().position().z;
  ASSERT_LT(midZ, 7.0f);
  m.SetDirection(1);
  m.OutTrenches();
  m.JumpTrigger();
  EXPECT_EQ(m.oldPose, slideEnd);
  EXPECT_GT(s.transform().position().z, 7.9f) << "put at the slide's end first";
  EXPECT_EQ(m.targetPosTrench, Vector3(0, 0, midZ + 2.5f)) << "the jump was aimed from where the order came";
}

TEST_F(SoldierMovementTest, LandingWhileAttackingStaysUntilTheAttackEndsAndFacesTheTemplateForward) {
  game::TrenchesControl& trench = MakeTrench(40.0f);  // entered by hand, away from its volume
  SoldierBehaviour& s = Spawn(0, true, {0, 0, 5.0f});
  SoldierBehaviour& enemy = Spawn(0, false, {1.0f, 0, 12.0f});
  s.soldier_AnimatorController->anim->speed = enemy.soldier_AnimatorController->anim->speed = 0.0f;
  SoldierMovement& m = *s.soldier_Movement;
  m.EnterTrench(&trench);
  StepSeconds(2.0);
  ASSERT_EQ(s.enemy_Behaviour.get(), &enemy);
  EXPECT_FALSE(Near(Facing(s), engine::Identity())) << "turned towards the enemy";
  m.OutTrenches();
  m.JumpTrigger();
  StepSeconds(1.5);
  EXPECT_FALSE(m.move) << "landed and stays: it is attacking";
  EXPECT_EQ(s.transform().position().y, 0.0f);
  enemy.Dead();
  s.soldier_Combat->AttackEnemy();  // a shot with only a dead soldier in the box ends the attack
  EXPECT_FALSE(s.soldier_AttackControl->onAttack);
  EXPECT_TRUE(m.move);
  EXPECT_TRUE(Near(Facing(s), engine::Identity())) << "no SetDirection yet: the template's forward";
}

}  // namespace
