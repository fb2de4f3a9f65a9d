#pragma once
#include <cstdlib>
#include <string>

#include "content/BattlefieldLayout.h"
#include "content/SoldierTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierType.h"
#include "support/EngineFixture.h"
#include "support/ContentDir.h"

namespace testing_support {

// A battlefield with the real spawner, both towers and the soldier templates from data/,
// stepped in frames of 1/60 s.
class SoldierFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::SetStore(&prefs_);
    engine::Random::InitState(1);
    dataDir_ = ContentDir();
    layout_ = content::LoadBattlefieldLayout(dataDir_ + "/battlefields/1.json");
    playerTower_ = &MakeTower(true, layout_.playerTower);
    enemyTower_ = &MakeTower(false, layout_.enemyTower);
    spawner_ = content::BuildSpawner(scene(), layout_, dataDir_).GetComponent<game::SpawnManager>();
    Step();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Physics::ResetLayerCollisions();
  }

  game::TowerBehaviour& MakeTower(bool player, engine::Vector3 at) {
    engine::GameObject& go = scene().CreateGameObject(player ? "PlayerTower" : "EnemyTower");
    go.setTag("Tower");
    go.setLayer(player ? 10 : 9);
    go.transform().setPosition(at);
    go.AddComponent<engine::BoxCollider>().setSize({3.0f, 6.0f, 3.0f});
    auto& tower = go.AddComponent<game::TowerBehaviour>();
    tower.side = player;
    return tower;
  }

  // A soldier from the spawner, put at `at` with its first move done; standing unless `run`.
  game::SoldierBehaviour& Spawn(int kind, bool side, engine::Vector3 at, bool run = false) {
    game::SoldierBehaviour* s = spawner_->SpawnSoldier(kind, side);
    s->transform().setPosition(at);
    s->soldier_Movement->firstMove = false;
    if (!run) s->soldier_Movement->StopMovement();
    return *s;
  }

  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  static float Health(const game::SoldierBehaviour& s) { return s.soldier_Combat->healthValue; }
  static bool AnimBool(const game::SoldierBehaviour& s, const char* name) {
    return s.soldier_AnimatorController->anim->GetBool(name);
  }
  static const engine::Material* BodyMaterial(const game::SoldierBehaviour& s) {
    return s.soldier_Type->soldierAllMats[0]->material;
  }

  engine::MemoryPreferenceStore prefs_;
  std::string dataDir_;
  content::BattlefieldLayout layout_;
  game::TowerBehaviour* playerTower_ = nullptr;
  game::TowerBehaviour* enemyTower_ = nullptr;
  game::SpawnManager* spawner_ = nullptr;
};

}  // namespace testing_support
