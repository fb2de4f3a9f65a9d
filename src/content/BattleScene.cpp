#include "content/BattleScene.h"

#include "content/AIBuilder.h"
#include "content/AudioBuilder.h"
#include "content/BattleConfig.h"
#include "content/BattlefieldLayout.h"
#include "content/CameraRigBuilder.h"
#include "content/HudBuilder.h"
#include "content/SceneAssets.h"
#include "content/SoldierTemplates.h"
#include "content/TowerBuilder.h"
#include "content/TrenchBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

// The ground and the strips of worn earth at either end; the plane mesh is 10 x 10 units.
// The ground runs far out beside the field, so a wide window shows meadow at its sides, not sky.
constexpr float kGroundBeside = 400.0f, kGroundBeyond = 40.0f;

void BuildGround(engine::Scene& scene, const BattlefieldLayout& layout, SceneAssets& assets) {
  const engine::Material& ground = assets.AddMaterial({"field_ground", layout.look.ground});
  const engine::Material& dirt = assets.AddMaterial({"field_dirt", layout.look.dirt});
  const float length = layout.end - layout.start;
  GameObject& field = scene.CreateGameObject("Ground");
  field.transform().setPosition(Vector3(0.0f, 0.0f, (layout.start + layout.end) * 0.5f));
  field.transform().setLocalScale(
      Vector3((layout.width + kGroundBeside) / 10.0f, 1.0f, (length + kGroundBeyond) / 10.0f));
  auto& mesh = field.AddComponent<engine::MeshRenderer>();
  mesh.mesh = engine::PrimitiveMesh::Plane;
  mesh.material = &ground;
  mesh.castShadows = false;
  for (const Vector3& base : {layout.playerBase, layout.enemyBase}) {
    GameObject& patch = scene.CreateGameObject("BaseGround");
    patch.transform().setPosition(base + Vector3(0.0f, 0.01f, 0.0f));
    patch.transform().setLocalScale(Vector3(0.8f, 1.0f, 0.35f));  // 8 x 3.5 in front of the gate
    auto& m = patch.AddComponent<engine::MeshRenderer>();
    m.mesh = engine::PrimitiveMesh::Plane;
    m.material = &dirt;
    m.castShadows = false;
  }
}

}  // namespace

void BuildBattleScene(engine::Scene& scene, const BattleConfig& config, const BattlefieldLayout& layout,
                      const std::string& contentDir) {
  SceneAssets& assets = scene.CreateGameObject("SceneAssets").AddComponent<SceneAssets>();
  BuildGround(scene, layout, assets);
  BuildCameraRig(scene, layout, contentDir);
  BuildAudioManager(scene, contentDir, "battle");
  BuildBattleHud(scene, config, contentDir);
  BuildSpawner(scene, layout, contentDir);
  BuildTowers(scene, layout, contentDir);
  BuildTrenches(scene, layout, contentDir);
  BuildAIControl(scene, contentDir);

  // The tutorial points at the second trench line to take, then at the enemy tower.
  auto* tutorial = scene.FindObjectOfType<game::TutorialBehaviour>(true);
  for (game::TowerBehaviour* tower : scene.FindObjectsOfType<game::TowerBehaviour>(true))
    if (!tower->side) tutorial->tower = &tower->gameObject();
  std::vector<game::TrenchesControl*> trenches = scene.FindObjectsOfType<game::TrenchesControl>(true);
  if (trenches.size() > 1) tutorial->TutorialObjects = {&trenches[1]->gameObject()};
}

}  // namespace content
