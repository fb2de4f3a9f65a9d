/*
 * Covers a tower's life from the first hit to its collapse, and the press-and-hold that makes it
 * the target of the player's trenches. Damage acts at once on health, bar and level state, while
 * the break itself follows a second later, so the tests step frames to just before and just after
 * that moment. Both towers report to the same battle controller, so the first fall decides the
 * level and a later one must change nothing there. Trace events confirm how often each thing
 * happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/FieldFixture.h"
#include "game/soldiers/SoldierBehaviour.h"

namespace {

using game::TowerBehaviour;

class TowerTest : public testing_support::FieldFixture {
 protected:
  static bool BarShown(const TowerBehaviour& t) { return t.towerCanvas->activeSelf(); }
  // Health plays no part here: a tower at 0 still counts as standing until it breaks and its
  // pieces appear.
  static bool Standing(const TowerBehaviour& t) { return !t.IsBroken() && !t.towerPieces->activeSelf(); }
};

TEST_F(TowerTest, BothTowersAreBuiltTaggedOnTheirLayersWithFullHealth) {
  for (TowerBehaviour* t : {playerTower_, enemyTower_}) {
    EXPECT_EQ(t->gameObject().tag(), "Tower");
    EXPECT_EQ(t->GetCurrentHealth(), 50);
    EXPECT_EQ(t->GetTotalHealth(), 50);
    EXPECT_FALSE(BarShown(*t));
    EXPECT_GE(t->towerPieces->transform().childCount(), 20);
    EXPECT_FALSE(t->GetFlag()->activeSelf());
  }
  EXPECT_EQ(playerTower_->gameObject().layer(), 10);
  EXPECT_EQ(enemyTower_->gameObject().layer(), 9);
}

// The fall is decided by the health before clamping: 50 - 50 = 0 leaves the tower up, a further
// hit of 1 gives -1 and ends the level, and 3 - 10 = -7 does the same. The stored health is 0 in
// each of these cases. The bar shows while health is above 0 and below 50.
TEST_F(TowerTest, HealthFallsBelowZeroNotAtZeroToEndTheLevel) {
  struct Case {
    std::vector<int> hits;
    int health;
    bool bar;
    bool ended;
  };
  const Case cases[] = {
      {{50}, 0, false, false},     // at 0 it still stands, its bar empty
      {{50, 1}, 0, false, true},   // the next hit of 1 brings it down
      {{47, 10}, 0, false, true},  // 3 hit by 10 is clamped to 0 and falls
      {{0}, 50, false, false},     // a hit of 0 on an undamaged tower shows no bar
      {{5, 0}, 45, true, false},   // on a damaged tower it does
      {{20, 20}, 10, true, false},
  };
  for (const Case& c : cases) {
    // Health and the finished flag would carry over from case to case, so each one gets a newly
    // built battle, and enemyTower_ then points at the new tower.
    SetUp();
    for (int hit : c.hits) enemyTower_->TakeDamage(hit);
    SCOPED_TRACE(::testing::Message() << "hits " << c.hits.size() << ", first " << c.hits[0]);
    EXPECT_EQ(enemyTower_->GetCurrentHealth(), c.health);
    EXPECT_EQ(BarShown(*enemyTower_), c.bar);
    EXPECT_FLOAT_EQ(enemyTower_->healthSlider->value(), c.health / 50.0f);
    EXPECT_EQ(ui_->levelFinished, c.ended);
    TearDown();
  }
  // The loop ends torn down, and the test framework still calls TearDown after the body, so there
  // must be a battle for it to take apart.
  SetUp();
}

TEST_F(TowerTest, TheEnemyTowerFallsWithThreeBlastsAndBreaksAfterOneSecondForAVictory) {
  // Fetched before the hit, so that the soldier can be checked on both sides of the collapse.
  game::SoldierBehaviour* onRoof = enemyTower_->towerSoldier.get();
  ASSERT_NE(onRoof, nullptr);
  OpenTrace();
  enemyTower_->TakeDamage(60);
  EXPECT_TRUE(ui_->levelFinished);  // the victory sequence's first step ran at once
  auto* mesh = enemyTower_->gameObject().GetComponent<engine::MeshRenderer>();
  // 57 frames, just short of the second; the 6 frames added below bring the total to 63, just past
  // it.
  StepSeconds(0.95);
  EXPECT_TRUE(Standing(*enemyTower_));
  EXPECT_TRUE(mesh->enabled());
  EXPECT_FALSE(onRoof->isDead);
  StepSeconds(0.1);
  EXPECT_TRUE(enemyTower_->IsBroken());
  EXPECT_TRUE(onRoof->isDead);  // the tower soldier goes down with its tower
  EXPECT_TRUE(enemyTower_->towerPieces->activeSelf());
  EXPECT_FALSE(mesh->enabled());
  // A few frames let physics set the broken pieces moving before a velocity is read.
  Step(3);
  auto* piece = enemyTower_->towerPieces->transform().GetChild(0)->gameObject().GetComponent<engine::Rigidbody>();
  EXPECT_GT(engine::Magnitude(piece->velocity()), 0.1f);

  engine::Trace::Close();
  auto blasts = TraceEvents("blast");
  ASSERT_EQ(blasts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blasts[static_cast<size_t>(i)]["tower"], "enemy");
    EXPECT_EQ(blasts[static_cast<size_t>(i)]["n"], i + 1);
  }
  auto ends = TraceEvents("game_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["win"], true);
  auto results = TraceEvents("level_end");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"], "victory");
}

TEST_F(TowerTest, ThePlayersTowerFallingIsADefeatAndASecondFallDoesNothingAtAll) {
  OpenTrace();
  playerTower_->TakeDamage(51);
  StepSeconds(0.2);
  // This hit comes after the level is decided but before the player's tower has broken. It takes
  // the enemy tower's health to 0 without starting a second fall.
  enemyTower_->TakeDamage(51);
  StepSeconds(3.0);
  EXPECT_TRUE(playerTower_->IsBroken());
  EXPECT_TRUE(Standing(*enemyTower_));
  EXPECT_EQ(enemyTower_->GetCurrentHealth(), 0);
  EXPECT_TRUE(enemyTower_->gameObject().GetComponent<engine::MeshRenderer>()->enabled());

  auto ends = TraceEvents("game_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["win"], false);
  EXPECT_EQ(TraceEvents("blast").size(), 3u);
  auto results = TraceEvents("level_end");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["result"], "defeat");
  // Both hits are traced, although just one of them led to blasts and an end.
  EXPECT_EQ(TraceEvents("tower_hit").size(), 2u);
}

TEST_F(TowerTest, HoldingTheTowerForASecondMakesItEveryTrenchesTarget) {
  TowerBehaviour& t = *enemyTower_;
  t.SetTargetTower();  // before the fight: no hold canvas
  Step();
  EXPECT_FALSE(t.trenchesCanvas->activeSelf());

  ui_->levelStarted = true;
  t.SetTargetTower();
  EXPECT_TRUE(t.trenchesCanvas->activeSelf());
  StepSeconds(0.6);
  t.MouseUpEvent();
  EXPECT_FALSE(t.trenchesCanvas->activeSelf());
  // The 0.6 s held plus this second would have been enough to set the target, so a null tower
  // shows that the release cancelled the hold.
  StepSeconds(1.0);
  EXPECT_EQ(manager_->GetCurrentTower(), nullptr);

  t.SetTargetTower();
  StepSeconds(0.5);
  panning_->isPanning = true;  // panning cancels the hold
  Step();
  EXPECT_FALSE(t.trenchesCanvas->activeSelf());
  panning_->isPanning = false;
  // The pan is over, but the hold does not resume: another full second passes without a target.
  StepSeconds(1.0);
  EXPECT_EQ(manager_->GetCurrentTower(), nullptr);

  game::SoldierMovement& s = Enter(*trenches_[0], true);
  t.SetTargetTower();
  // 63 frames, a little over the one second the hold needs.
  StepSeconds(1.05);
  EXPECT_EQ(manager_->GetCurrentTower(), &t.gameObject());
  EXPECT_FALSE(t.trenchesCanvas->activeSelf());
  EXPECT_TRUE(t.GetFlag()->activeSelf());
  EXPECT_EQ(ui_->activeFlag.get(), t.GetFlag());
  for (game::TrenchesControl* trench : trenches_) {
    EXPECT_EQ(trench->GetTargetArea(), &t.gameObject());
    EXPECT_FALSE(trench->GetFlag()->activeSelf());
  }
  // Choosing the tower also releases soldiers already waiting in a trench, and sends them up the
  // field.
  EXPECT_FALSE(s.in_Trenches);
  EXPECT_EQ(s.direction, 1);

  // A trench chosen later hides the tower's marker again.
  manager_->SetTargetTrenchPlayer(trenches_[1]);
  // One marker shows at a time, so the new target's flag replaces the tower's.
  EXPECT_FALSE(t.GetFlag()->activeSelf());
}

TEST_F(TowerTest, AHitFlashesTheTowerAndThrowsDebris) {
  auto* mesh = playerTower_->gameObject().GetComponent<engine::MeshRenderer>();
  const engine::Material* normal = mesh->material;
  size_t before = scene().objectCount();
  playerTower_->TakeDamage(5);
  // The hit material is swapped in by the call itself, so it is checked before any frame runs; two
  // frames later the normal one is back.
  EXPECT_EQ(mesh->material, playerTower_->towerMats[1]);
  EXPECT_EQ(scene().objectCount(), before + 2);  // decal and dirt
  Step(2);
  EXPECT_EQ(mesh->material, normal);
  StepSeconds(3.0);
  EXPECT_EQ(scene().objectCount(), before);  // the effects clean up after themselves
}

}  // namespace
