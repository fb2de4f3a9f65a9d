/*
 * Loads and checks the game's content, then gives the scene manager one builder callback for each
 * scene. The battle configuration and the layouts are held by shared pointers that the callbacks
 * capture, so they outlive RegisterGameScenes and serve again whenever a scene is rebuilt. The
 * other settings are read here for their checks alone, and the callbacks take dataDir along to
 * read what they need later. A loader that throws leaves before any scene is registered.
 */
#include "content/GameScenes.h"

#include <memory>
#include <vector>

#include "content/AIBuilder.h"
#include "content/AudioBuilder.h"
#include "content/BattleConfig.h"
#include "content/BattleScene.h"
#include "content/BattlefieldLayout.h"
#include "content/CameraRigBuilder.h"
#include "content/CollectionScreenBuilder.h"
#include "content/ContentDirectory.h"
#include "content/SkillTemplates.h"
#include "content/SoldierTemplates.h"
#include "content/TowerBuilder.h"
#include "content/TrenchBuilder.h"
#include "content/MenuScene.h"
#include "content/StartupController.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MaterialLibrary.h"

namespace content {

std::string DefaultContentDir() { return ContentDirectory::ForThisProgram().path().string(); }

void RegisterGameScenes(const std::string& dataDir) {
  // Everything is read up front: a broken file stops the game before the first frame.
  auto config = std::make_shared<const BattleConfig>(LoadBattleConfig(dataDir));
  std::vector<std::shared_ptr<const BattlefieldLayout>> layouts;
  // The files count from 1 and the vector from 0, so battlefields/1.json lands in layouts[0].
  for (int i = 1; i <= kBattleScenes; ++i)
    layouts.push_back(std::make_shared<const BattlefieldLayout>(
        LoadBattlefieldLayout(dataDir + "/battlefields/" + std::to_string(i) + ".json")));
  engine::MaterialLibrary::Load(dataDir + "/materials.json");
  for (const char* controller : {"soldier", "pop", "transition", "cards", "hand", "chest", "cardpanel", "tab", "gate",
                                 "collection_panel", "collection_slot"})
    engine::AnimatorController::Load(dataDir + "/animators/" + controller + ".json");
  // What the scenes read as they are built, so that no file can fail halfway into a battle.
  (void)LoadAISettings(dataDir);
  (void)LoadSoldierSettings(dataDir + "/soldiers.json");
  (void)LoadSkillTemplates(dataDir);
  CheckCameraSettings(dataDir);
  CheckTowerLook(dataDir);
  CheckTrenchLook(dataDir);
  CheckSoundTables(dataDir);
  CheckCollectionScreen(dataDir);

  engine::SceneManager::Register(0, "Startup", [](engine::Scene& scene) {
    scene.CreateGameObject("Startup").AddComponent<StartupController>();
  });
  engine::SceneManager::Register(kMenuScene, "Menu", [config, dataDir](engine::Scene& scene) {
    BuildMenuScene(scene, *config, dataDir);
  });
  // For i = 0 this pairs layouts[0] with scene 2, "Battle 1"; for i = 7, layouts[7] with scene 9,
  // "Battle 8".
  for (int i = 0; i < kBattleScenes; ++i) {
    // A fresh pointer on each pass, captured by value, ties every callback to its own layout.
    std::shared_ptr<const BattlefieldLayout> layout = layouts[static_cast<size_t>(i)];
    engine::SceneManager::Register(kFirstBattleScene + i, "Battle " + std::to_string(i + 1),
                                   [config, layout, dataDir](engine::Scene& scene) {
                                     BuildBattleScene(scene, *config, *layout, dataDir);
                                   });
  }
}

}  // namespace content
