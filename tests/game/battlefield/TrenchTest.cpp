/*
 * Exercises how trenches hold soldiers and pass them on, who owns a trench, and how the player
 * picks a target trench. An entering soldier is listed by its trench and settles the ownership; a
 * held trench then compares its own place with the target's and keeps its soldiers, sends them up
 * or sends them down. This happens on a short recurring tick for new arrivals but immediately when
 * the target changes or a button is used, so the tests step frames in the first case and not in
 * the second. The opponent's list of taken trenches follows the same entries.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/battlefield/FieldFixture.h"

namespace {

using game::SoldierMovement;
using game::TrenchesControl;

class TrenchTest : public testing_support::FieldFixture {
 protected:
  // The index is not checked; the tests use 0 to 2, so battlefield 1 needs at least three
  // trenches.
  TrenchesControl& T(int i) { return *trenches_[static_cast<size_t>(i)]; }
  // Sent on: told a direction and climbing out, no longer listed by the trench.
  static bool SentOn(const SoldierMovement& s, int direction) { return !s.in_Trenches && s.direction == direction; }
  static bool Holding(const SoldierMovement& s) { return s.in_Trenches; }
  // The whole press-and-hold: the world button's press, then frames until the bar fills.
  void HoldOn(TrenchesControl& t, double seconds) {
    // Nothing here releases the press. If the time is too short to fill the bar, the hold is still
    // running on return, and the test has to end it.
    t.ClickTrench();
    StepSeconds(seconds);
  }
};

TEST_F(TrenchTest, TheBattlefieldBuildsItsTrenchLinesInOrderWithTheirOwners) {
  ASSERT_EQ(trenches_.size(), layout_.trenches.size());
  for (size_t i = 0; i < trenches_.size(); ++i) {
    EXPECT_EQ(trenches_[i]->trenchesOwnerPlayer, layout_.trenches[i].playerOwned);
    EXPECT_EQ(trenches_[i]->gameObject().tag(), "Trenches");
    EXPECT_EQ(trenches_[i]->transform().position().z, layout_.trenches[i].z);
    EXPECT_EQ(manager_->GetTrenchIndex(trenches_[i]), static_cast<int>(i));
    ASSERT_NE(trenches_[i]->GetFlag(), nullptr);
    EXPECT_FALSE(trenches_[i]->GetFlag()->activeSelf());
  }
}

TEST_F(TrenchTest, ASoldierReachingAHeldTrenchThatIsNotTheTargetIsSentOnWithinATenth) {
  manager_->SetTargetTrenchPlayer(&T(2));  // above trench 0
  SoldierMovement& up = Enter(T(0), true);
  // Entering does not move the soldier on by itself; the trench acts on its next tick, within the
  // six frames stepped below.
  EXPECT_TRUE(Holding(up));
  StepSeconds(0.1);
  EXPECT_TRUE(SentOn(up, +1));
  EXPECT_EQ(T(0).GetSoldierCount(), 0);

  // A trench above the target sends its arrivals down.
  T(2).trenchesOwnerPlayer = true;
  manager_->SetTargetTrenchPlayer(&T(1));
  SoldierMovement& down = Enter(T(2), true);
  StepSeconds(0.1);
  EXPECT_TRUE(SentOn(down, -1));
}

TEST_F(TrenchTest, TheTargetKeepsItsSoldiersUntilATargetFurtherUpReleasesThemAtOnce) {
  manager_->SetTargetTrenchPlayer(&T(0));
  SoldierMovement& s = Enter(T(0), true);
  // Long enough for many ticks, so staying put shows that the target trench really keeps its
  // soldiers.
  StepSeconds(1.0);
  EXPECT_TRUE(Holding(s));
  EXPECT_TRUE(T(0).GetFlag()->activeSelf());
  EXPECT_EQ(ui_->activeFlag.get(), T(0).GetFlag());

  manager_->SetTargetTrenchPlayer(&T(1));
  EXPECT_TRUE(SentOn(s, +1));  // no wait for the next tick
  EXPECT_FALSE(T(0).GetFlag()->activeSelf());
  EXPECT_TRUE(T(1).GetFlag()->activeSelf());
}

TEST_F(TrenchTest, TargetingATrenchBelowSendsEveryHeldTrenchAboveItDown) {
  // Only trenches the player holds follow the player's target, so ownership is set before the
  // order is given.
  T(1).trenchesOwnerPlayer = T(2).trenchesOwnerPlayer = true;
  SoldierMovement& a = Enter(T(1), true);
  SoldierMovement& b = Enter(T(2), true);
  SoldierMovement& c = Enter(T(2), true);
  manager_->SetTargetTrenchPlayer(&T(0));
  EXPECT_TRUE(SentOn(a, -1));
  EXPECT_TRUE(SentOn(b, -1));
  EXPECT_TRUE(SentOn(c, -1));
  // No frame has run, so the order itself emptied both trenches.
  EXPECT_EQ(T(1).GetSoldierCount() + T(2).GetSoldierCount(), 0);
}

TEST_F(TrenchTest, AnOrderToAnEmptyTrenchStillPressesItsButton) {
  struct Case {
    void (TrenchesControl::*order)();
    int button;
  };
  // Button 0 belongs to the up order and button 1 to the down order. Nobody has entered the
  // trench, so the animation cannot depend on there being soldiers to send.
  for (Case c : {Case{&TrenchesControl::UpButtonEvent, 0}, Case{&TrenchesControl::DownButtonEvent, 1}}) {
    engine::Animator* animator = T(1).ButtonAnimators[static_cast<size_t>(c.button)];
    ASSERT_NE(animator, nullptr);
    (T(1).*c.order)();
    EXPECT_TRUE(animator->IsTriggerSet("Pressed")) << "button " << c.button;
    Step(2);
    EXPECT_EQ(animator->currentStateName(), "pressed");
  }
}

TEST_F(TrenchTest, PassOnEmptiesTheTrenchUpTheFieldAndPassOffOnlyChangesTheLook) {
  SoldierMovement& s = Enter(T(1), false);
  // Animator 2 is the pass toggle. The material on its first child shows the state: entry 1 for
  // on, entry 0 for off.
  engine::Animator* toggle = T(1).ButtonAnimators[2];
  auto* look = toggle->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();

  T(1).PassButtonEvent();
  EXPECT_TRUE(T(1).pass);
  EXPECT_TRUE(toggle->GetBool("Toggle"));
  EXPECT_EQ(look->material, T(1).ButtonMats[1]);
  EXPECT_TRUE(SentOn(s, +1));  // an enemy soldier too: pass sends everybody up

  // This soldier enters while pass is still on, but no frame runs before the toggle goes off, so
  // it has not been sent on yet.
  SoldierMovement& stays = Enter(T(1), false);
  T(1).PassButtonEvent();
  EXPECT_FALSE(T(1).pass);
  EXPECT_FALSE(toggle->GetBool("Toggle"));
  EXPECT_EQ(look->material, T(1).ButtonMats[0]);
  EXPECT_TRUE(Holding(stays));
  EXPECT_EQ(T(1).GetSoldierCount(), 1);
}

TEST_F(TrenchTest, AnEnemyHeldTrenchIgnoresThePlayersTargetUntilAPlayerSoldierRetakesIt) {
  manager_->SetTower(&enemyTower_->gameObject());
  SoldierMovement& mine = Enter(T(0), true);
  SoldierMovement& theirs = Enter(T(0), false);  // the enemy entrant takes the player's trench
  EXPECT_FALSE(T(0).trenchesOwnerPlayer);
  // Many ticks go by without an order, because the trench now belongs to the enemy and the
  // player's target does not apply to it.
  StepSeconds(2.0);
  EXPECT_TRUE(Holding(mine));
  EXPECT_TRUE(Holding(theirs));

  SoldierMovement& retaker = Enter(T(0), true);
  EXPECT_TRUE(T(0).trenchesOwnerPlayer);
  StepSeconds(0.1);
  // Once the trench is the player's again, the next tick sends up everyone listed in it, the enemy
  // soldier included.
  for (SoldierMovement* s : {&mine, &theirs, &retaker}) EXPECT_TRUE(SentOn(*s, +1));
}

TEST_F(TrenchTest, TheOpponentsOrderFromATakenTrenchSendsThePlayersSoldiersDownToo) {
  SoldierMovement& mine = Enter(T(0), true);
  SoldierMovement& theirs = Enter(T(0), false);
  // The enemy's entry puts the trench on the opponent's list, which is how the opponent knows it
  // can give orders there.
  ASSERT_EQ(ai_->GetTrenches().size(), 1u);
  EXPECT_EQ(ai_->GetTrenches()[0].get(), &T(0));
  // An order works on the trench's whole list without looking at sides, so both soldiers go down.
  T(0).DownButtonEvent();
  EXPECT_TRUE(SentOn(mine, -1));
  EXPECT_TRUE(SentOn(theirs, -1));
  EXPECT_EQ(T(0).GetSoldierCount(), 0);
}

TEST_F(TrenchTest, OwnershipGoesToTheLastEntrantAndTheOpponentListsEveryTakeover) {
  Enter(T(1), false);
  Enter(T(1), false);  // taken twice without being lost: listed twice
  EXPECT_EQ(ai_->GetTrenches().size(), 2u);
  Enter(T(1), true);  // one occurrence forgotten
  // The list had two entries for this trench and loses one, so the opponent still lists a trench
  // that the player now owns.
  EXPECT_EQ(ai_->GetTrenches().size(), 1u);
  EXPECT_TRUE(T(1).trenchesOwnerPlayer);
  EXPECT_EQ(T(1).GetSoldierCount(), 3);
}

TEST_F(TrenchTest, RemovingASoldierTakesOnlyItsFirstEntry) {
  SoldierMovement& a = Enter(T(0), true);
  SoldierMovement& b = Enter(T(0), true);
  // The list is now a, b, a. Removing a takes the first entry and leaves b, a, which the checks
  // below confirm by position.
  T(0).AddSoldier(&a);
  T(0).RemoveSoldier(&a);
  ASSERT_EQ(T(0).GetSoldierCount(), 2);
  EXPECT_EQ(T(0).GetSoldiers()[0].get(), &b);
  EXPECT_EQ(T(0).GetSoldiers()[1].get(), &a);
  T(0).RemoveSoldier(&MakeSoldier(true));  // absent: nothing happens
  EXPECT_EQ(T(0).GetSoldierCount(), 2);
}

TEST_F(TrenchTest, AnUnlistedTrenchHasIndexZero) {
  engine::GameObject& stray = scene().CreateGameObject("Stray");
  auto& other = stray.AddComponent<TrenchesControl>();
  // Zero is also the index of the first trench, so a caller cannot tell an unlisted trench from
  // that one by the result.
  EXPECT_EQ(manager_->GetTrenchIndex(&other), 0);
  EXPECT_EQ(manager_->GetTrenchIndex(&T(2)), 2);
}

TEST_F(TrenchTest, PressAndHoldSetsTheTargetOnlyWhenHeldWithoutPanning) {
  TrenchesControl& t = T(1);
  engine::GameObject* canvas = t.trenchesCanvas;

  // Before the fight a press does nothing at all.
  HoldOn(t, 1.5);
  EXPECT_EQ(t.GetTargetArea(), nullptr);
  EXPECT_FALSE(canvas->activeSelf());

  ui_->levelStarted = true;
  HoldOn(t, 0.05);  // still in the wait: the bar never shows
  EXPECT_FALSE(canvas->activeSelf());
  t.MouseUpEvent();
  // Waits longer than a full hold takes, to prove that a cancelled press does not complete later.
  StepSeconds(1.5);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_EQ(t.GetTargetArea(), nullptr);

  HoldOn(t, 0.5);  // loading: the bar shows, partly filled, and the release hides it
  EXPECT_TRUE(canvas->activeSelf());
  // The bar starts to fill only after the short wait, so half a second after the press it is still
  // below 0.5.
  EXPECT_GT(t.FlagSlider->value(), 0.3f);
  EXPECT_LT(t.FlagSlider->value(), 0.5f);
  t.MouseUpEvent();
  EXPECT_FALSE(canvas->activeSelf());
  StepSeconds(1.5);
  EXPECT_EQ(t.GetTargetArea(), nullptr);

  HoldOn(t, 0.5);
  panning_->isPanning = true;  // a pan that begins during the load cancels it
  Step();
  EXPECT_FALSE(canvas->activeSelf());
  panning_->isPanning = false;
  StepSeconds(1.5);
  EXPECT_EQ(t.GetTargetArea(), nullptr);

  HoldOn(t, 1.2);
  // Completing the hold hides the bar by itself; no release has been sent.
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_EQ(t.GetTargetArea(), &t.gameObject());
  // The target goes to the other trenches as well, not just to the one that was pressed.
  EXPECT_EQ(T(0).GetTargetArea(), &t.gameObject());
  EXPECT_TRUE(t.GetFlag()->activeSelf());
  EXPECT_EQ(ui_->activeFlag.get(), t.GetFlag());
}

TEST_F(TrenchTest, OrdersAndOwnershipAreTraced) {
  OpenTrace();
  manager_->SetTargetTrenchPlayer(&T(2));
  Enter(T(1), true);
  Enter(T(1), true);
  // Also lets trench 1 send both soldiers on towards trench 2, so it is empty again for the order
  // further down.
  StepSeconds(0.1);
  auto owners = TraceEvents("trench");
  // Two player soldiers entered but there is one event: the second entry did not change the owner.
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0]["index"], 1);
  EXPECT_EQ(owners[0]["owner"], "player");
  // Reading the events closed the trace, so it has to be opened again before the orders are given.
  OpenTrace();
  T(1).UpButtonEvent();  // empty: not an order worth a line
  Enter(T(1), true);
  // Given in the same frame as the entry, before a tick could pass the soldier on, so the order
  // finds exactly one soldier.
  T(1).UpButtonEvent();
  auto orders = TraceEvents("order");
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["index"], 1);
  EXPECT_EQ(orders[0]["direction"], 1);
  EXPECT_EQ(orders[0]["soldiers"], 1);
}

}  // namespace
