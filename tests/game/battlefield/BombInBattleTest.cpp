/*
 * Fires skills through the real spawner on a battlefield built from the content files, to check
 * that templates, soldiers' bodies and layer rules fit together. SetUp installs the global
 * services first and then builds the camera rig and the spawner. One test sets off explosions by
 * hand on a soldier of each side; the other lets whole strikes run until the skill removes itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/BattlefieldLayout.h"
#include "content/CameraRigBuilder.h"
#include "content/SoldierTemplates.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/BombControl.h"
#include "game/battlefield/SpawnManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "support/EngineFixture.h"
#include "support/ContentDir.h"

namespace {

using game::BombBehaviour;

std::string DataDir() { return testing_support::ContentDir(); }

// Skills on a real battlefield: the spawner with its templates, the soldiers' own bodies,
// the camera rig's ground and the scene's layer rules.
class BombInBattleTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::SetStore(&store_);
    engine::AudioDevice::Set(&device_);
    // A fixed seed makes the random choices repeat from run to run.
    engine::Random::InitState(3);
    engine::Physics::ResetLayerCollisions();
    const content::BattlefieldLayout layout = content::LoadBattlefieldLayout(DataDir() + "/battlefields/1.json");
    content::BuildCameraRig(scene(), layout, DataDir());
    content::BuildSpawner(scene(), layout, DataDir());
    Step();
  }
  // The scene goes first, while the audio device and preference store are still installed. Both
  // are members of this fixture, so the global pointers must be cleared before they are destroyed.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Physics::ResetLayerCollisions();
    engine::AudioDevice::Set(nullptr);
    engine::PlayerPrefs::SetStore(nullptr);
  }
  BombBehaviour& FireFromSpawner(int index) {
    auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
    EXPECT_NE(spawner, nullptr);
    spawner->SpawnSkill(index, true);
    // The new skill is found by searching the scene, and the last match is taken as the one just
    // fired.
    auto skills = scene().FindObjectsOfType<BombBehaviour>();
    EXPECT_FALSE(skills.empty());
    return *skills.back();
  }

  engine::MemoryPreferenceStore store_;
  engine::SilentAudioDevice device_;
};

TEST_F(BombInBattleTest, APlayersStrikeKillsTheEnemyItLandsOnAndSparesThePlayers) {
  auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
  ASSERT_NE(spawner, nullptr);
  game::SoldierBehaviour* enemy = spawner->SpawnSoldier(0, false);
  game::SoldierBehaviour* friendly = spawner->SpawnSoldier(0, true);
  ASSERT_TRUE(enemy && friendly);
  Step();
  BombBehaviour& skill = FireFromSpawner(0);
  EXPECT_TRUE(skill.side);
  // One frame lets the skill start before explosions are asked of it.
  Step();
  // One blast on each soldier, as a bomb landing at their feet would leave.
  skill.BombExplosion(enemy->transform().position());
  skill.BombExplosion(friendly->transform().position());
  // The hits are not immediate; a few frames let physics report who stands in each explosion.
  Step(3);
  EXPECT_TRUE(enemy->isDead);
  EXPECT_FALSE(friendly->isDead);
}

TEST_F(BombInBattleTest, EveryBombOfAStrikeLandsOnTheFieldAndTheStrikeEnds) {
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE(index);
    BombBehaviour& skill = FireFromSpawner(index);
    engine::Ref<BombBehaviour> alive(&skill);
    // Copied now because the skill is gone by the time the message below needs it. The Ref turns
    // false on that removal, where the plain reference would dangle.
    const int count = skill.spawnCount;
    int frames = 0;
    while (alive && frames < 60 * 20) Step(), ++frames;
    // The loop gives up after 60 * 20 = 1200 frames, or 20 s, so a strike that never ends fails
    // here and does not hang the run.
    EXPECT_FALSE(alive) << "the strike never ended";
    EXPECT_TRUE(scene().FindObjectsOfType<game::BombControl>().empty()) << count << " bombs";
  }
}

}  // namespace
