/*
 * Exercises the computer opponent on the fixture's battlefield: when its soldiers come, which
 * kinds it may pick, and when it orders the soldiers in its trench to advance. A battle test calls
 * GameStart, lets simulated time pass, then reads the outcome from the trace or from the soldiers'
 * own flags. Reopening the trace starts a new count, which is how a test limits itself to one
 * stretch of time. The settings test at the end needs no battlefield and only feeds files to the
 * loader.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/battlefield/AIControl.h"
#include "game/battlefield/FieldFixture.h"

namespace {

using game::SoldierMovement;

class AIControlTest : public testing_support::FieldFixture {
 protected:
  // The stage is set between the two calls so that SetUp builds the new field with it, after the
  // old field is gone.
  void Restart(int stage) {
    TearDown();
    stage_ = stage;
    SetUp();
  }
  // The kinds of the enemy soldiers spawned while `seconds` of battle pass, at twenty times speed.
  std::vector<int> SpawnedKinds(double seconds) {
    OpenTrace();
    game::InGameUI::SetTimeScale(20.0f);  // also coarsens the physics step
    // A frame is 1/60 s, so at twenty times speed it covers a third of a battle second: 200
    // seconds take 600 frames. Adding 0.5 rounds to the nearest frame where the cast alone would
    // cut down.
    Step(static_cast<int>(seconds * 3.0 + 0.5));
    game::InGameUI::SetTimeScale(1.0f);
    std::vector<int> kinds;
    for (const auto& e : TraceEvents("spawn")) {
      EXPECT_EQ(e["side"], "enemy");
      kinds.push_back(e["kind"].get<int>());
    }
    return kinds;
  }
  game::TrenchesControl& EnemyTrench() { return *trenches_[1]; }
};

TEST_F(AIControlTest, TheKindsOnOfferWidenWithTheStageAndAfterTheFirst45Seconds) {
  struct Case {
    int stage;
    float clock;
    int kinds;  // indices 0 .. kinds-1, every one of them seen
  };
  for (Case c : {Case{3, 30.0f, 1}, Case{3, 50.0f, 2}, Case{12, 30.0f, 1}, Case{12, 50.0f, 4}, Case{15, 0.0f, 5},
                 Case{40, 0.0f, 5}}) {
    Restart(c.stage);
    SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " at " << c.clock << " s");
    ui_->currentTime = c.clock;
    ai_->GameStart();
    // The 30 s cases expect a single kind for this whole run, so the offer must not widen while
    // the 200 seconds pass.
    std::vector<int> kinds = SpawnedKinds(200.0);
    // One soldier every five seconds gives 200 / 5 = 40, enough draws for each of up to five kinds
    // to turn up.
    EXPECT_EQ(kinds.size(), 40u);
    std::set<int> seen(kinds.begin(), kinds.end());
    // Together the three checks fix the exact set: four distinct integers with smallest 0 and
    // largest 3 can only be 0, 1, 2 and 3.
    EXPECT_EQ(static_cast<int>(seen.size()), c.kinds);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), c.kinds - 1);
  }
}

TEST_F(AIControlTest, TheFirstSoldierComesFiveSecondsAfterTheStart) {
  OpenTrace();
  ai_->GameStart();
  StepSeconds(4.9);
  EXPECT_TRUE(TraceEvents("spawn").empty());
  OpenTrace();
  StepSeconds(0.2);
  EXPECT_EQ(TraceEvents("spawn").size(), 1u);
}

TEST_F(AIControlTest, ATrenchHoldingMoreThanTheThresholdIsSentDownAtTheNextTick) {
  ai_->GameStart();
  // The comparison is strict: with a threshold of 5, five soldiers stay put, and the sixth sends
  // all six down.
  ai_->SetAttackCount(5);
  std::vector<SoldierMovement*> held;
  for (int i = 0; i < 5; ++i) held.push_back(&Enter(EnemyTrench(), false));
  StepSeconds(1.0);
  for (SoldierMovement* s : held) EXPECT_TRUE(s->in_Trenches);
  held.push_back(&Enter(EnemyTrench(), false));
  StepSeconds(0.1);
  for (SoldierMovement* s : held) {
    EXPECT_FALSE(s->in_Trenches);
    EXPECT_EQ(s->direction, -1);
  }
  EXPECT_EQ(EnemyTrench().GetSoldierCount(), 0);
}

TEST_F(AIControlTest, TheThresholdIsZeroForFifteenSecondsThenFourToSix) {
  ai_->GameStart();
  SoldierMovement& first = Enter(EnemyTrench(), false);
  StepSeconds(0.1);
  EXPECT_FALSE(first.in_Trenches);  // released by the first tick
  std::set<int> drawn;
  game::InGameUI::SetTimeScale(15.0f);  // a quarter second a frame
  for (int i = 0; i < 12; ++i) {
    // Sixty frames of a quarter second make 15 s, one new draw per round. The 0.1 s already
    // stepped puts each reading just after a draw, so the opening zero is never collected.
    Step(60);
    drawn.insert(ai_->GetAttackCount());
  }
  EXPECT_EQ(drawn, (std::set<int>{4, 5, 6}));
}

TEST_F(AIControlTest, ATrenchThePlayerOwnsIsNeverCommandedEvenWhileStillListed) {
  ai_->GameStart();
  SoldierMovement& s = Enter(EnemyTrench(), false);
  Enter(EnemyTrench(), false);
  EnemyTrench().trenchesOwnerPlayer = true;  // flipped without the opponent hearing of it
  // With an empty list the opponent would have nothing to command, and the test would pass without
  // touching the ownership check.
  ASSERT_FALSE(ai_->GetTrenches().empty());
  // The threshold is still zero this early, so two soldiers would be sent down at once if
  // ownership did not hold them back.
  StepSeconds(1.0);
  EXPECT_TRUE(s.in_Trenches);
  EXPECT_EQ(EnemyTrench().GetSoldierCount(), 2);
}

TEST_F(AIControlTest, AfterTheLevelEndsNoSoldierComesButTrenchesStillRelease) {
  ai_->GameStart();
  StepSeconds(6.0);
  ai_->GameEnd();
  OpenTrace();
  // The first soldier came at 5 s; these 20 s would bring several more if spawning went on.
  StepSeconds(20.0);
  EXPECT_TRUE(TraceEvents("spawn").empty());
  std::vector<SoldierMovement*> held;
  for (int i = 0; i < 7; ++i) held.push_back(&Enter(EnemyTrench(), false));  // above any threshold
  StepSeconds(0.1);
  for (SoldierMovement* s : held) EXPECT_EQ(s->direction, -1);
  EXPECT_EQ(EnemyTrench().GetSoldierCount(), 0);
}

TEST(AISettingsTest, BadValuesInTheDataFileAreNamed) {
  testing_support::TempDir dir;
  struct Case {
    const char* json;
    const char* field;
  };
  // Each case spoils one thing: a period of zero, a threshold range whose minimum exceeds its
  // maximum, and an unknown key. The error must name both the field and the file.
  for (Case c : {Case{R"({"spawnPeriod": 0, "attackPeriod": 0.1, "strategyPeriod": 15, "earlyClock": 45,
                        "lateStage": 15, "stagesPerKind": 5, "threshold": [4, 6]})",
                      "spawnPeriod"},
                 Case{R"({"spawnPeriod": 5, "attackPeriod": 0.1, "strategyPeriod": 15, "earlyClock": 45,
                        "lateStage": 15, "stagesPerKind": 5, "threshold": [6, 4]})",
                      "threshold"},
                 Case{R"({"spawnPeriod": 5, "attackPeriod": 0.1, "strategyPeriod": 15, "earlyClock": 45,
                        "lateStage": 15, "stagesPerKind": 5, "threshold": [4, 6], "extra": 1})",
                      "extra"}}) {
    std::ofstream(dir / "ai.json") << c.json;
    try {
      content::LoadAISettings(dir.path().string());
      ADD_FAILURE() << "accepted a bad " << c.field;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("ai.json"), std::string::npos) << e.what();
    }
  }
  // The shipped file is the tuned game.
  game::AIControl::Settings shipped = content::LoadAISettings(testing_support::FieldDataDir());
  EXPECT_EQ(shipped.spawnPeriod, 5.0f);
  EXPECT_EQ(shipped.thresholdMin, 4);
  EXPECT_EQ(shipped.thresholdMax, 6);
}

}  // namespace
