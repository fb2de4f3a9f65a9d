/*
 * Plays scripted key presses and focus events into a running fight and checks purchases and
 * pausing. Fight prepares the unlocks and starts the battle. Key and Send queue an event for the
 * coming frame and then step, so the effect can be checked as soon as they return.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Toggle.h"
#include "game/battlefield/SpawnManager.h"
#include "support/BattleFixture.h"

namespace {

using engine::InputTime;
using engine::KeyCode;
using game::InGameUI;
using game::SaveLoadManager;

class InGameUIKeysTest : public testing_support::BattleFixture {
 protected:
  // Soldiers 0 and 1 and skill 0 unlocked; the fight under way.
  InGameUI& Fight() {
    for (int i = 0; i < 2; ++i) SaveLoadManager::SetCardUpgradedLevel(true, i, 1);
    SaveLoadManager::SetCardUpgradedLevel(false, 0, 1);
    InGameUI& ui = LoadBattle();
    ui.TutorialStart();
    Step();
    return ui;
  }
  // The press is queued for the next frame because the current one has already been processed. The
  // second step gives its effects a frame to settle.
  void Key(KeyCode key) {
    inputScript().KeyPress(InputTime::Frame(engine::Time::frameCount() + 1), key);
    Step(2);
  }
  // Queues an event that carries nothing but its kind, such as a loss of focus.
  void Send(engine::InputEvent::Kind kind) {
    inputScript().Add(InputTime::Frame(engine::Time::frameCount() + 1), {.kind = kind});
    Step();
  }
  // The tests compare this count before and after a key press, so soldiers from earlier cases do
  // not matter.
  int Spawned(InGameUI& ui) const { return static_cast<int>(ui.spawn_Manager->poseData(true).size()); }
};

TEST_F(InGameUIKeysTest, PurchaseKeysPressTheirButtonsUnderTheButtonsRules) {
  InGameUI& ui = Fight();
  const int soldier = ui.incrementalPricesSoldier[0], skill = ui.incrementalPricesSkill[0];
  struct Case {
    const char* what;
    KeyCode key;
    int money;
    int spent;
  } cases[] = {
      {"one short of the price", KeyCode::Alpha1, soldier - 1, 0},
      {"the price exactly", KeyCode::Alpha1, soldier, soldier},
      {"a locked kind", KeyCode::Alpha3, 100000, 0},
      {"a skill", KeyCode::Q, skill, skill},
      {"a locked skill", KeyCode::W, 100000, 0},
      {"a key that buys nothing", KeyCode::Alpha6, 100000, 0},
  };
  for (const Case& c : cases) {
    // Every case starts from its own amount, so earlier purchases have no influence. The exact
    // comparison below also needs no income to be paid in between; the first payment comes a
    // second after the fight starts.
    SaveLoadManager::SetMoney(c.money);
    const int before = Spawned(ui);
    Key(c.key);
    EXPECT_EQ(SaveLoadManager::GetMoney(), c.money - c.spent) << c.what;
    // The spawn count is compared for the key of soldier 0 alone, where a purchase has to add
    // exactly one soldier.
    if (c.key == KeyCode::Alpha1) EXPECT_EQ(Spawned(ui) - before, c.spent > 0 ? 1 : 0) << c.what;
  }
  EXPECT_TRUE(ui.soldier_CardsUIToggle->isOn());  // opened for the player to see the press
  EXPECT_TRUE(ui.skill_CardsUIToggle->isOn());

  ui.PauseGame();  // nothing is bought behind the pause panel
  SaveLoadManager::SetMoney(100000);
  Key(KeyCode::Alpha1);
  EXPECT_EQ(SaveLoadManager::GetMoney(), 100000);
}

TEST_F(InGameUIKeysTest, EscapePausesAndResumesAndLosingTheFocusPauses) {
  InGameUI& ui = Fight();
  Key(KeyCode::Escape);
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Key(KeyCode::Escape);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Time runs again at once, but the panel stays for a fifth of a second after resuming, so the
  // test waits 0.3 seconds before looking.
  Run(0.3);
  EXPECT_FALSE(ui.pausePanel->activeSelf());

  Send(engine::InputEvent::Kind::FocusLost);
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Escape switches between paused and running, whereas losing the focus can only pause.
  Send(engine::InputEvent::Kind::FocusLost);  // losing it again does not resume
  EXPECT_TRUE(ui.pausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
