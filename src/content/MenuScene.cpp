#include "content/MenuScene.h"

#include "content/AudioBuilder.h"
#include "content/BattleConfig.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/TransitionCircle.h"
#include "game/menu/LevelMap.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;

void BuildMenuScene(engine::Scene& scene, const BattleConfig& config, const std::string& contentDir) {
  GameObject& cam = scene.CreateGameObject("Main Camera");
  engine::Camera& camera = cam.AddComponent<engine::Camera>();
  camera.isMainCamera = true;
  camera.backgroundColor = Vector4(0.16f, 0.22f, 0.18f, 1.0f);
  scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
  BuildAudioManager(scene, contentDir, "menu");

  GameObject& root = scene.CreateGameObject("Menu");
  root.setLayer(5);
  root.AddComponent<engine::Canvas>();
  engine::CanvasScaler& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(3000.0f, 1440.0f);
  game::LevelMap& map = root.AddComponent<game::LevelMap>();

  UiKit kit(scene);
  kit.Label("Title", root, {{0.5f, 1.0f}, {0, -900}, {2800, 600}}, config.Text("title"), 480, palette::kGold);
  kit.Label("Subtitle", root, {{0.5f, 1.0f}, {0, -1400}, {2800, 250}}, config.Text("subtitle"), 150);
  GameObject& node = kit.Panel("StageNode", root, {{0.5f, 0.5f}, {0, 200}, {1100, 1100}}, palette::kBlue, "circle").gameObject();
  kit.Label("StageCaption", node, {{0.5f, 0.5f}, {0, 260}, {1000, 200}}, config.Text("stage"), 150);
  map.stageText = &kit.Label("Stage", node, {{0.5f, 0.5f}, {0, -80}, {1000, 500}}, "1", 420);
  engine::Button& play = kit.TextButton("Play", root, {{0.5f, 0.0f}, {0, 1300}, {1800, 450}}, config.Text("play"), 260,
                                        palette::kGreen);
  play.onClick.AddListener([&map] { map.StartBattle(); });

  GameObject& circle = kit.Fill("TransitionCircle", root);
  engine::Image& img = circle.AddComponent<engine::Image>();
  img.color = Vector4(0.05f, 0.05f, 0.07f, 0.0f);
  img.raycastTarget = false;
  img.type = engine::Image::Type::Filled;
  img.fillMethod = engine::Image::FillMethod::Radial360;
  img.setFillAmount(0.0f);
  engine::Animator& anim = circle.AddComponent<engine::Animator>();
  anim.setController(engine::AnimatorController::Load(contentDir + "/animators/transition.json"));
  circle.AddComponent<game::TransitionCircle>();
  map.transitionCircleAnim = &anim;
}

}  // namespace content
