/*
 * Runs the tutorial inside a battle loaded by the fixture and compares the step counter, the text
 * or arrow on screen and the progress held by SaveLoadManager. Each test gets the component from
 * Load(). A test that needs earlier progress writes it to SaveLoadManager before that call,
 * because the component takes its starting step from there while the battle loads.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialBehaviour.h"
#include "support/BattleFixture.h"

namespace {

using game::SaveLoadManager;
using game::TutorialBehaviour;

class TutorialBehaviourTest : public testing_support::BattleFixture {
 protected:
  // Also fills ui_, which stays null until this has run. The battle scene must hold a
  // TutorialBehaviour, as the search result is dereferenced directly.
  TutorialBehaviour& Load() {
    ui_ = &LoadBattle();
    return *scene().FindObjectOfType<TutorialBehaviour>();
  }
  bool ArrowShown(const TutorialBehaviour& t) const { return t.TutorialArrow->activeSelf(); }
  game::InGameUI* ui_ = nullptr;
};

TEST_F(TutorialBehaviourTest, StepsAdvanceOnlyInOrderAndStepThreeIsStoredAsFour) {
  TutorialBehaviour& t = Load();
  t.TutorialState(2);  // a soldier in a trench before its step: nothing
  EXPECT_EQ(t.currentState, 0);
  EXPECT_EQ(t.tutorialText->text, "");
  t.TutorialState(0);
  EXPECT_TRUE(ArrowShown(t));
  t.TutorialState(1);
  EXPECT_FALSE(ArrowShown(t));
  t.TutorialState(2);
  EXPECT_EQ(t.tutorialText->text, "TAP & HOLD TO SET TARGET");
  EXPECT_TRUE(ArrowShown(t));
  // Step 3 leaves both the live counter and the stored one at 4, so a later battle starts beyond
  // it.
  t.TutorialState(3);
  EXPECT_EQ(t.currentState, 4);
  EXPECT_EQ(SaveLoadManager::GetTutorialState(), 4);
  EXPECT_EQ(t.tutorialText->text, "");
}

TEST_F(TutorialBehaviourTest, ALaterBattleResumesAtTheStoredStep) {
  SaveLoadManager::SetTutorialState(4);
  TutorialBehaviour& t = Load();
  EXPECT_EQ(t.currentState, 4);
  // Step 0 lies behind the stored 4, so the call must change nothing.
  t.TutorialState(0);
  EXPECT_EQ(t.currentState, 4);
}

TEST_F(TutorialBehaviourTest, StepFiveWaitsForTheTowerLessonWhichThenEndsTheTutorial) {
  TutorialBehaviour& t = Load();
  t.ClickTowerTutorial();  // at step 0: nothing
  EXPECT_TRUE(t.trenchSets);
  // Sets the counter by hand so that the call for step 5 is in order without playing the earlier
  // steps.
  t.currentState = 5;
  t.TutorialState(5);
  EXPECT_TRUE(t.Tutorial);
  EXPECT_EQ(t.currentState, 6);
  t.SetLastTrenchTutorial();
  EXPECT_TRUE(ArrowShown(t));
  t.ClickTowerTutorial();
  EXPECT_FALSE(t.Tutorial);
  EXPECT_FALSE(ArrowShown(t));
  EXPECT_FALSE(SaveLoadManager::IsTutorialShowed());
  EXPECT_FALSE(SaveLoadManager::IsTrenchTutorialShowed());
}

TEST_F(TutorialBehaviourTest, WithTheTowerLessonDoneStepFiveEndsTheTutorial) {
  // With this flag set, step 5 ends the tutorial at once instead of moving to step 6 and waiting
  // for ClickTowerTutorial().
  SaveLoadManager::SetTrenchTutorialShowed();
  TutorialBehaviour& t = Load();
  t.currentState = 5;
  t.TutorialState(5);
  EXPECT_FALSE(t.Tutorial);
  t.TutorialState(0);  // a finished tutorial only hides the arrow
  EXPECT_FALSE(ArrowShown(t));
}

TEST_F(TutorialBehaviourTest, PanningAfterTheLessonIsShownStartsTheFight) {
  TutorialBehaviour& t = Load();
  t.SwerveCamSwervePanel();  // no lesson shown yet
  EXPECT_FALSE(ui_->levelStarted);
  // The same pan that did nothing above now starts the level and hides the panel.
  t.OpenCamSwerve();
  t.SwerveCamSwervePanel();
  EXPECT_TRUE(ui_->levelStarted);
  EXPECT_FALSE(t.PanningTutorial->activeSelf());
}

}  // namespace
