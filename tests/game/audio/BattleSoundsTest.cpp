/*
 * Checks which named clip sounds after each game event, using a silent device that tracks voices
 * without real output. The fixture registers the device before a scene loads. The tests then drive
 * a real battle through direct calls and simulated taps, and ask the scene's AudioManager whether
 * the clip's source is playing. Audio() searches the active scene on each call, so the same
 * helpers work for the menu and for the battle that replaces it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/battle/CardController.h"
#include "game/battlefield/TowerBehaviour.h"
#include "support/BattleFixture.h"

namespace {

using game::AudioManager;
using game::SaveLoadManager;

// Which sound the game's events play, in the real scenes.
class BattleSoundsTest : public testing_support::BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::AudioDevice::Set(&device_);
  }
  // The device stays registered while the base fixture tears down. It is unregistered before
  // device_ is destroyed with the fixture, so the engine keeps no pointer to a dead object.
  void TearDown() override {
    BattleFixture::TearDown();
    engine::AudioDevice::Set(nullptr);
  }
  AudioManager& Audio() { return *scene().FindObjectOfType<AudioManager>(); }
  // The result of Find is dereferenced unchecked, so the name has to be one the current scene's
  // manager knows.
  bool Playing(const char* name) { return Audio().Find(name)->source->isPlaying(); }
  void TapOn(engine::GameObject& element) {
    const engine::Vector2 at = engine::RectTransform::Of(element).screenRect().center();
    inputScript().Tap(engine::InputTime::Frame(engine::Time::frameCount() + 1), at);
    Step(3);
  }
  // A tower whose side is false belongs to the enemy. Throwing gives a clear failure when none is
  // left, since a reference cannot be empty.
  game::TowerBehaviour& EnemyTower() {
    for (game::TowerBehaviour* t : scene().FindObjectsOfType<game::TowerBehaviour>())
      if (!t->side) return *t;
    throw std::runtime_error("no enemy tower");
  }

  engine::SilentAudioDevice device_;
};

TEST_F(BattleSoundsTest, TheBattlePlaysItsMusicThroughPauseAndEveryEventItsSound) {
  // Only soldier 0 and skill 0 are unlocked, which keeps soldier 1 locked for the refused purchase
  // below.
  SaveLoadManager::SetCardUpgradedLevel(true, 0, 1);
  SaveLoadManager::SetCardUpgradedLevel(false, 0, 1);
  game::InGameUI& ui = LoadBattle();
  Step();
  EXPECT_EQ(Audio().currentBackground, "backgroundMusic2");
  EXPECT_TRUE(Playing("backgroundMusic2"));
  ui.PauseGame();
  EXPECT_TRUE(Playing("buttonClick"));
  Run(3.0);  // the game stands still, the music does not
  EXPECT_TRUE(Playing("backgroundMusic2"));
  EXPECT_GT(Audio().Find("backgroundMusic2")->source->time(), 2.5f);
  ui.ResumeGame();

  // StartLevel does not start the fight at once. The limit on currentTime ends the wait even if
  // levelStarted is not set.
  ui.StartLevel();
  while (!ui.levelStarted && ui.currentTime < 10.0f) Step();
  ASSERT_EQ(SaveLoadManager::GetMoney() < 14, true);
  TapOn(ui.soldier_CardsUIToggle->gameObject());
  TapOn(ui.soldierButtons[1].button->gameObject());  // locked: refused
  EXPECT_TRUE(Playing("wrongDoor"));
  EXPECT_FALSE(Playing("purchase"));

  ui.LevelUp();
  EXPECT_TRUE(Playing("growUp"));
  // TapOn aims at the centre of a tile's rectangle, so the panel needs these frames to place its
  // cards first.
  Step(2);
  const auto tiles = ui.levelupPanel->GetComponentsInChildren<game::CardController>();
  ASSERT_EQ(tiles.size(), 3u);
  TapOn(tiles[2]->gameObject());
  EXPECT_TRUE(Playing("pickup"));

  game::TowerBehaviour& tower = EnemyTower();
  tower.TakeDamage(1);
  EXPECT_TRUE(Playing("towerHit"));
  tower.TakeDamage(1000000);
  EXPECT_TRUE(Playing("explosion"));
  // The full volume is read right after the tower falls and before a frame runs, so the later
  // value has something to be compared with.
  const float full = Audio().Find("backgroundMusic2")->source->volume();
  Run(1.0);
  EXPECT_LT(Audio().Find("backgroundMusic2")->source->volume(), full);  // fading under the blasts
  // With the second above, 3.2 seconds have passed since the tower fell, just beyond the
  // three-second wait before the victory screen.
  Run(2.2);
  EXPECT_TRUE(Playing("levelComplete"));
}

TEST_F(BattleSoundsTest, TheMenuPlaysItsOwnTrackWhichStopsWhenABattleLoads) {
  engine::SceneManager::LoadImmediately(1);
  Step(2);
  EXPECT_EQ(Audio().currentBackground, "backgroundMusic1");
  EXPECT_TRUE(Playing("backgroundMusic1"));
  EXPECT_FALSE(Playing("backgroundMusic2"));
  // Counting the device's voices also catches a clip that plays without being asked for by name.
  EXPECT_EQ(device_.activeVoices(), 1u);
  LoadBattle();
  Step();
  EXPECT_EQ(Audio().currentBackground, "backgroundMusic2");
  ASSERT_EQ(device_.activeVoices(), 1u);  // the menu's track went with its scene
}

}  // namespace
