/*
 * Exercises the battle HUD's life cycle: start-up, canvas scaling, pausing, the end of a level,
 * scene transitions, the off-screen flag marker and the settings. Tests prepare the store, load a
 * battle, call the UI's methods directly and then check the scene, the clock, the store and the
 * recorded analytics. Delays are tested with one run that stops just short and another that goes
 * just past. The time scale belongs to the engine and not to the UI, so pausing, speeding up and
 * changing scenes all act on the same value.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/BattleFixture.h"

namespace {

using engine::AnalyticsKind;
using engine::AnalyticsReport;
using game::InGameUI;
using game::SaveLoadManager;

class InGameUITest : public testing_support::BattleFixture {};

TEST_F(InGameUITest, StartUpResetsTheMoneyShowsTheStageAndReportsTheStart) {
  // Leftover money is stored first, so the zero found after loading shows that start-up clears it.
  SaveLoadManager::AddMoney(75);
  SaveLoadManager::IncreaseFakeLevel();
  SaveLoadManager::IncreaseFakeLevel();  // stage 3 reached
  SaveLoadManager::SetCurrentPlayedLevel(2);
  InGameUI& ui = LoadBattle(3);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);
  EXPECT_EQ(ui.moneyText->text, "0");
  // The HUD shows the stage being played, 2, while the report below carries the stage reached, 3.
  EXPECT_EQ(ui.levelText->text, "2");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(ui.playerExpText->text, "%0");
  EXPECT_EQ(ui.levelNeedExp, 40);
  EXPECT_TRUE(ui.tapToStartPanel->activeSelf());
  EXPECT_FALSE(ui.levelStarted);
  ASSERT_EQ(analytics_.reports.size(), 1u);
  EXPECT_EQ(analytics_.reports[0], (AnalyticsReport{AnalyticsKind::LevelStarted, 3, ""}));
  // No scene change is waiting, so the battle did not send the player elsewhere.
  EXPECT_EQ(engine::SceneManager::pendingLoad(), -1);
}

TEST_F(InGameUITest, ABattleThatIsNotTheRecordedOneSendsThePlayerThere) {
  engine::SceneManager::LoadImmediately(5);  // a fresh install records the menu
  Step();
  // Build index 1 is the menu. The redirect is complete within the single step above.
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 1);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);  // the start-up still ran to its end
}

TEST_F(InGameUITest, TheHudReferenceResolutionFollowsTheScreenShape) {
  struct Case {
    // The shape, width / height, selects the reference. Ratios of 0.46 and 0.51 give 2560, 0.56
    // and 0.63 give 3000, and 0.75 gives 4100. From 0.95 upwards the height changes as well, to
    // 4400.
    int w, h;
    float x, y;
  } cases[] = {{1080, 1920, 3000, 1440}, {1080, 2340, 2560, 1440}, {1536, 2048, 4100, 1440}, {1000, 1600, 3000, 1440},
               {1000, 1950, 2560, 1440}, {1920, 1080, 4100, 4400}, {1200, 700, 4100, 4400}, {1000, 1050, 4100, 4400}};
  InGameUI& ui = LoadBattle();
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    ui.RescaleCanvas();
    EXPECT_EQ(ui.canvasScaler->referenceResolution, engine::Vector2(c.x, c.y)) << c.w << " x " << c.h;
    // The width fits on every phone; a wide window shows the HUD's whole height.
    const float scale = ui.canvasScaler->ScaleFactorFor(engine::Vector2(static_cast<float>(c.w), static_cast<float>(c.h)));
    // Tall screens scale by width: 1080 / 3000 = 0.36. Wide ones have to keep all 4400 units of
    // height in view, with one unit allowed for rounding.
    if (c.y < 4400.0f)
      EXPECT_FLOAT_EQ(scale, static_cast<float>(c.w) / c.x) << c.w << " x " << c.h;
    else
      EXPECT_GE(static_cast<float>(c.h) / scale, 4399.0f) << c.w << " x " << c.h;
  }
}

TEST_F(InGameUITest, OnlyTheFifthPressOfTheHiddenControlTriplesTheSpeed) {
  InGameUI& ui = LoadBattle();
  ui.PauseGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The physics step follows the time scale: 0.02 * 0 = 0 while paused, and 0.02 * 3 = 0.06 at
  // triple speed.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.0f);
  // The first four presses are counted without effect, and the game stays paused.
  for (int i = 0; i < 4; ++i) ui.IncreaseTimeScale();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  ui.IncreaseTimeScale();
  EXPECT_EQ(engine::Time::timeScale(), 3.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.06f);
  // The counter starts again from zero, so another change of speed needs five more presses. The
  // pause panel closes without the usual delay.
  EXPECT_EQ(ui.timescalePressCount, 0);
  EXPECT_FALSE(ui.pausePanel->activeSelf());
}

TEST_F(InGameUITest, ResumeClosesThePausePanelAfterAFifthOfASecond) {
  InGameUI& ui = LoadBattle();
  ui.PauseGame();
  Run(1.0);
  const float clock = ui.currentTime;
  Run(0.5);
  EXPECT_EQ(ui.currentTime, clock);  // the clock stands still while paused
  ui.ResumeGame();
  // The samples at 0.15 and 0.25 seconds lie on either side of the 0.2-second delay.
  Run(0.15);
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  Run(0.1);
  EXPECT_FALSE(ui.pausePanel->activeSelf());
}

TEST_F(InGameUITest, WinningTheCurrentStageAdvancesItAndAReplayDoesNot) {
  struct Case {
    int reached, played;
    // Both numbers rise when the stage played is the one reached, as in 3 and 3 becoming 4 and 4.
    // Replaying stage 2 with 5 reached changes neither.
    int reachedAfter, playedAfter;
  } cases[] = {{3, 3, 4, 4}, {5, 2, 5, 2}};
  for (const Case& c : cases) {
    store_.DeleteAll();
    // The reports outlive a battle, so they are cleared to make the count of two cover this case's
    // start and completion.
    analytics_.reports.clear();
    while (SaveLoadManager::GetFakeLevel() < c.reached) SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::SetCurrentPlayedLevel(c.played);
    InGameUI& ui = LoadBattle();
    // No frame is stepped before the checks, so progress has to be stored and reported before the
    // coroutine's first wait.
    ui.StartCoroutine(ui.LevelComplete());
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), c.reachedAfter);
    EXPECT_EQ(SaveLoadManager::GetCurrentPlayedLevel(), c.playedAfter);
    // Both reports carry the stage reached before the win.
    ASSERT_EQ(analytics_.reports.size(), 2u);
    EXPECT_EQ(analytics_.reports[0].level, c.reached);
    EXPECT_EQ(analytics_.reports[1], (AnalyticsReport{AnalyticsKind::LevelCompleted, c.reached, ""}));
  }
}

TEST_F(InGameUITest, VictoryShowsItsScreenThreeSecondsLaterAndDefeatTwo) {
  struct Case {
    bool win;
    double wait;
  } cases[] = {{true, 3.0}, {false, 2.0}};
  for (const Case& c : cases) {
    InGameUI& ui = LoadBattle();
    engine::GameObject* screen = c.win ? ui.levelCompletePanel : ui.levelFailPanel;
    ui.StartCoroutine(c.win ? ui.LevelComplete() : ui.LevelFail());
    // The level counts as finished at once, although the result screen comes later.
    EXPECT_TRUE(ui.levelFinished);
    EXPECT_FALSE(ui.levelupPanel->activeSelf());
    // The check stops 0.05 seconds before the expected moment and then passes it by the same
    // amount. Until then the purchase buttons stay visible.
    Run(c.wait - 0.05);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(ui.buyButtonPanel->activeSelf());
    Run(0.1);
    EXPECT_TRUE(screen->activeSelf()) << (c.win ? "victory" : "defeat");
    EXPECT_FALSE(ui.buyButtonPanel->activeSelf());
    EXPECT_FALSE(ui.pauseButton->activeSelf());
    EXPECT_FALSE(ui.levelPanel->activeSelf());
    EXPECT_EQ(ui.confettiRain->activeSelf(), c.win);
    // Exactly one face of the result screen shows.
    engine::GameObject* faces = c.win ? ui.happyEmojisHolder : ui.sadEmojisHolder;
    // Counting the active children catches both a missing face and a second one, without depending
    // on which was chosen.
    int shown = 0;
    for (int i = 0; i < faces->transform().childCount(); ++i) shown += faces->transform().GetChild(i)->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
  }
}

TEST_F(InGameUITest, NextLevelFromTheLastBattleWrapsToTheFirstAndASecondPressIsIgnored) {
  // Scene 9 is the last battle and scene 2 the first, so the next level after 9 is 2.
  InGameUI& ui = LoadBattle(9);
  ui.LoadNextLevel();
  ui.BackToMainMenu();  // ignored: a transition is already under way
  EXPECT_TRUE(ui.isLoading);
  // The transition takes half a second: scene 9 is still active at 0.45 seconds and gone at 0.55.
  // Had the second request won, the menu would have loaded and not scene 2.
  Run(0.45);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 9);
  Run(0.1);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 2);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 2);
}

TEST_F(InGameUITest, TransitionsResetTheTimeScaleAndWaitInRealTime) {
  InGameUI& ui = LoadBattle(4);
  // Loading the next level from a paused game would stall if the wait used scaled time at scale
  // zero.
  ui.PauseGame();
  ui.LoadNextLevel();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Run(0.55);
  EXPECT_EQ(engine::SceneManager::activeScene()->buildIndex(), 5);
  EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 5);
}

TEST_F(InGameUITest, TheIndicatorShowsAtTheScreenEdgeOnlyWhenTheFlagIsOutside) {
  // The size is set before loading because the expected positions are pixels of a 1080 x 1920
  // screen.
  engine::Screen::SetSize(1080, 1920);
  InGameUI& ui = LoadBattle();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  struct Case {
    // The marker shows when the flag's position lies outside the free area, and is held at its
    // edge: x 50 becomes 100, and y 1800 becomes 1570. Inside the area it is hidden, but its
    // rectangle still follows the flag.
    engine::Vector2 screen;
    bool shown;
    engine::Vector2 at;
  } cases[] = {{{50, 1000}, true, {100, 1000}}, {{500, 1200}, false, {500, 1200}}, {{900, 1800}, true, {900, 1570}}};
  engine::GameObject& target = scene().CreateGameObject("target flag");
  for (const Case& c : cases) {
    const float depth = 20.0f;
    // Projecting the wanted pixel back into the world at depth 20 places the flag exactly where
    // the camera will draw it.
    target.transform().setPosition(cam->ScreenToWorldPoint(engine::Vector3(c.screen, depth)));
    ui.SetActiveFlag(&target);
    Step();
    EXPECT_EQ(ui.flag->activeSelf(), c.shown) << c.screen.x << ", " << c.screen.y;
    const engine::Vector2 centre = ui.flagrect->screenRect().center();
    EXPECT_NEAR(centre.x, c.at.x, 1.0f);
    EXPECT_NEAR(centre.y, c.at.y, 1.0f);
  }
  // Passing null removes the target, and the marker is hidden from the next frame.
  ui.SetActiveFlag(nullptr);
  Step();
  EXPECT_FALSE(ui.flag->activeSelf());

  // A half-size window keeps the same shares of the screen: the middle stays free.
  engine::Screen::SetSize(540, 960);
  // On the half-size screen (250, 600) matches (500, 1200) on the full one, so the marker stays
  // hidden.
  target.transform().setPosition(cam->ScreenToWorldPoint(engine::Vector3(250.0f, 600.0f, 20.0f)));
  ui.SetActiveFlag(&target);
  Step();
  EXPECT_FALSE(ui.flag->activeSelf());
  target.transform().setPosition(cam->ScreenToWorldPoint(engine::Vector3(20.0f, 600.0f, 20.0f)));
  Step();
  EXPECT_TRUE(ui.flag->activeSelf());
  // The left margin shrinks with the window, from 100 to 50 pixels.
  EXPECT_NEAR(ui.flagrect->screenRect().center().x, 50.0f, 1.0f);
}

TEST_F(InGameUITest, TheSoundIconTurnsOffBelowFiveHundredths) {
  InGameUI& ui = LoadBattle();
  // The limit itself still counts as on: 0.05 keeps the sound icon and 0.049 changes it. Both
  // values are stored as given, so the icon does not round the volume to zero.
  ui.volumeSlider->setValue(0.05f);
  EXPECT_EQ(ui.soundIcon->sprite, ui.soundOnSprite);
  EXPECT_FLOAT_EQ(SaveLoadManager::getSoundVolume(), 0.05f);
  ui.volumeSlider->setValue(0.049f);
  EXPECT_EQ(ui.soundIcon->sprite, ui.soundOffSprite);
  EXPECT_FLOAT_EQ(SaveLoadManager::getSoundVolume(), 0.049f);
}

TEST_F(InGameUITest, TheVibrationSwitchFlipsTheStoredStateAndItsLook) {
  InGameUI& ui = LoadBattle();
  // Vibration is on in a fresh store, so the first call turns it off. The second shows that the
  // switch can return to its first state.
  ui.ToggleHaptic();
  EXPECT_FALSE(SaveLoadManager::GetHapticState());
  EXPECT_EQ(ui.hapticFillImage->sprite, ui.fillToggleOffSprite);
  EXPECT_EQ(engine::RectTransform::Of(ui.hapticHandleImage->gameObject()).anchoredPosition, engine::Vector2(-45.0f, -5.4f));
  ui.ToggleHaptic();
  EXPECT_TRUE(SaveLoadManager::GetHapticState());
  EXPECT_EQ(ui.hapticHandleImage->sprite, ui.handleToggleOnSprite);
}

TEST_F(InGameUITest, DeveloperKeysActOnlyWhenEnabled) {
  InGameUI& ui = LoadBattle();
  inputScript().KeyPress(engine::InputTime::Frame(engine::Time::frameCount() + 1), engine::KeyCode::Space);
  Step(3);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 0);
  // The flag is static and outlives this UI and this test, so it is switched off again below.
  InGameUI::developerKeys = true;
  inputScript().KeyPress(engine::InputTime::Frame(engine::Time::frameCount() + 1), engine::KeyCode::Space);
  // F comes three frames after Space, so the money is added before the defeat begins. The six
  // steps below cover both presses.
  inputScript().KeyPress(engine::InputTime::Frame(engine::Time::frameCount() + 4), engine::KeyCode::F);
  Step(6);
  InGameUI::developerKeys = false;
  EXPECT_EQ(SaveLoadManager::GetMoney(), 10);
  EXPECT_EQ(ui.moneyText->text, "10");
  EXPECT_EQ(ui.levelResult, -1);  // F runs the defeat sequence without a tower falling
}

}  // namespace
