/*
 * Assembles a small battle in the engine's test scene for the tower and trench tests. SetUp
 * installs an in-memory preference store, seeds the random generator, builds opponent, towers and
 * trenches from the data files, and keeps pointers to the parts that tests drive by hand. Tests
 * then make soldiers, run frames and read state directly, or open a trace file and read its events
 * back. Time moves only when a test steps it, so checks made between steps see what a call did at
 * once.
 */
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/AIBuilder.h"
#include "content/BattlefieldLayout.h"
#include "content/TowerBuilder.h"
#include "content/TrenchBuilder.h"
#include "engine/core/Trace.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/InGameUI.h"
#include "engine/core/Random.h"
#include "game/battlefield/AIControl.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/CameraPanning.h"
#include "game/soldiers/SoldierMovement.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/ContentDir.h"

namespace testing_support {

inline std::string FieldDataDir() { return ContentDir(); }

// The first battlefield's towers, trench lines and opponent as the battle builds them, with
// the battle controller and the camera rig present but idle: the tests set `levelStarted`
// and `isPanning` themselves. Soldiers are bare movement components entering trenches.
class FieldFixture : public EngineFixture {
 protected:
  // The base fixture goes first because the scene is used from here on. Store, stage and seed are
  // in place before anything is built, so building starts from the same state in each test.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::SetStore(&store_);
    engine::PlayerPrefs::SetInt("fakeLevel", stage_);
    engine::Random::InitState(1);
    layout_ = content::LoadBattlefieldLayout(FieldDataDir() + "/battlefields/1.json");
    ui_ = &scene().CreateGameObject("GameUI").AddComponent<game::InGameUI>();
    ui_->setEnabled(false);  // its own start-up wants the whole HUD
    panning_ = &scene().CreateGameObject("CameraRig").AddComponent<game::CameraPanning>();
    panning_->setEnabled(false);
    spawner_ = &scene().CreateGameObject("SpawnManager").AddComponent<game::SpawnManager>();
    // The callback is empty, so it adds nothing to the object it is given.
    spawner_->EnemySoldierTemplate = engine::Template{"EnemySoldier", {}, {1, 0, 0, 0}, engine::Vector3(1.0f),
                                                      [](engine::GameObject&) {}};
    ai_ = content::BuildAIControl(scene(), FieldDataDir()).GetComponent<game::AIControl>();
    towers_ = &content::BuildTowers(scene(), layout_, FieldDataDir());
    manager_ = content::BuildTrenches(scene(), layout_, FieldDataDir()).GetComponent<game::TrenchManager>();
    // One frame runs before the manager is asked for its trenches, which gives the components'
    // start-up its turn.
    Step();
    trenches_ = manager_->GetTrenches();
    playerTower_ = towers_->transform().Find("PlayerTower")->gameObject().GetComponent<game::TowerBehaviour>();
    enemyTower_ = towers_->transform().Find("EnemyTower")->gameObject().GetComponent<game::TowerBehaviour>();
  }
  // The store is a member of this fixture, so the global preferences must let go of its address
  // before the fixture is destroyed.
  void TearDown() override {
    engine::Trace::Close();
    EngineFixture::TearDown();
    engine::PlayerPrefs::SetStore(nullptr);
  }

  // A soldier of a side standing where it can be ordered about.
  game::SoldierMovement& MakeSoldier(bool player) {
    engine::GameObject& go = scene().CreateGameObject(player ? "PlayerSoldier" : "EnemySoldier");
    // Layer and direction both follow from the side: a player soldier is on layer 8 and heads up
    // the field (+1), an enemy is on layer 9 and heads down (-1).
    go.setLayer(player ? 8 : 9);
    auto& m = go.AddComponent<game::SoldierMovement>();
    m.player = player;
    m.direction = player ? 1 : -1;
    return m;
  }
  // A soldier dropping into a trench, as its trigger entry does it.
  game::SoldierMovement& Enter(game::TrenchesControl& trench, bool player) {
    game::SoldierMovement& s = MakeSoldier(player);
    s.EnterTrench(&trench);
    return s;
  }
  // Converts to whole frames at 60 per second, rounding to the nearest: 0.95 s gives 57 frames.
  // Plain truncation could lose a frame when the product lands a hair below a whole number.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  // A failed ASSERT leaves this helper only; the calling test carries on.
  void OpenTrace() {
    std::string error;
    ASSERT_TRUE(engine::Trace::Open((traceDir_ / "trace.jsonl").string(), &error)) << error;
  }
  // Closes the trace before reading so that buffered lines are in the file. Nothing more is
  // recorded until OpenTrace is called again, but several event names can be read one after
  // another.
  std::vector<nlohmann::json> TraceEvents(const std::string& name) {
    engine::Trace::Close();
    std::vector<nlohmann::json> out;
    std::ifstream in(traceDir_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("ev", "") == name) out.push_back(j);
    }
    return out;
  }

  // SetUp reads this, so a derived fixture has to change it earlier, for example in its
  // constructor. The layout stays that of battlefield 1 whatever the stage.
  int stage_ = 1;  // the stored stage the battle starts on
  engine::MemoryPreferenceStore store_;
  TempDir traceDir_;
  content::BattlefieldLayout layout_;
  // These pointers are borrowed from the scene, and SetUp assigns each of them anew, so a test may
  // run SetUp again and go on using them.
  game::InGameUI* ui_ = nullptr;
  game::CameraPanning* panning_ = nullptr;
  game::AIControl* ai_ = nullptr;
  game::SpawnManager* spawner_ = nullptr;
  engine::GameObject* towers_ = nullptr;
  game::TrenchManager* manager_ = nullptr;
  std::vector<game::TrenchesControl*> trenches_;
  game::TowerBehaviour* playerTower_ = nullptr;
  game::TowerBehaviour* enemyTower_ = nullptr;
};

}  // namespace testing_support
