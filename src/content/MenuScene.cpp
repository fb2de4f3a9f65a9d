/*
 * Builds the whole menu scene in code: camera, event system, audio and one canvas holding the
 * stage road, play button, bottom tabs, tutorial arrow and transition overlay. One template
 * builder supplies the three kinds of stage node that LevelMap is given, and SceneAssets on the
 * same root owns them. Input runs from button listeners into LevelMap and BottomPanelController.
 * Creation order matters: later siblings under the root draw over earlier ones, which is how the
 * frames hide the ends of the road and the overlay covers what was made before it.
 */
#include "content/MenuScene.h"

#include "content/ArmyScreenBuilder.h"
#include "content/AudioBuilder.h"
#include "content/CollectionScreenBuilder.h"
#include "content/HandBuilder.h"
#include "content/BattleConfig.h"
#include "content/SceneAssets.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "game/battle/TransitionCircle.h"
#include "game/menu/BottomPanelController.h"
#include "game/menu/LevelMap.h"
#include "game/menu/MenuTutorialOnMenu.h"
#include "game/tutorial/PointerArrow.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;

namespace {

// A stage node: a path segment, then a holder whose first child is the stage toggle, whose
// second child is the stage number.
engine::Template StageNodeTemplate(const std::string& contentDir, const char* name, bool last) {
  engine::Template t;
  t.name = name;
  // Loaded when the template is made and captured by the build function, so building a node does
  // not read the file again.
  const auto pop = engine::AnimatorController::Load(contentDir + "/animators/pop.json");
  t.build = [pop, last](GameObject& node) {
    UiKit kit(node.scene());
    // Close enough together that the current stage and the next three fit between the
    // title and the stage caption on a phone.
    UiKit::Place(node, {{0.5f, 0.5f}, {0, 0}, {900, 380}});
    // An ordinary segment spans the node's full 380 units and meets its neighbours edge to edge.
    // The last one is 190 tall and centred at -95, so it runs from the node's lower edge up to its
    // centre and the road ends under the disc.
    kit.Panel("Path", node, {{0.5f, 0.5f}, {0, last ? -95.0f : 0.0f}, {90, last ? 190.0f : 380.0f}},
              Vector4(0.85f, 0.80f, 0.62f, 1.0f), "");
    GameObject& holder = kit.Empty("Holder", node, {{0.5f, 0.5f}, {0, 0}, {340, 340}});
    engine::Image& disc = kit.Panel("StageToggle", holder, {{0.5f, 0.5f}, {0, 0}, {340, 340}}, palette::kBlue, "circle");
    GameObject& toggle = disc.gameObject();
    engine::Toggle& tg = toggle.AddComponent<engine::Toggle>();
    tg.SetIsOnWithoutNotify(false);
    toggle.AddComponent<engine::Animator>().setController(pop);
    engine::Image& ring = kit.Panel("Ring", toggle, {{0.5f, 0.5f}, {0, 0}, {420, 420}}, Vector4(1, 1, 1, 0.35f), "circle");
    // The ring is 420 wide around a 340 disc, so as a raycast target it would take taps that fall
    // outside the stage's own circle.
    ring.raycastTarget = false;
    tg.graphic = &ring;  // the ring marks the selected stage
    kit.Label("Number", toggle, {{0.5f, 0.5f}, {0, 0}, {340, 340}}, "1", 170);
  };
  return t;
}

}  // namespace

// Height of a 9:16 portrait column 3000 units wide: 3000 * 16 / 9 = 5333.3.
constexpr float kMenuColumnHeight = 3000.0f * 16.0f / 9.0f;

void BuildMenuScene(engine::Scene& scene, const BattleConfig& config, const std::string& contentDir) {
  GameObject& cam = scene.CreateGameObject("Main Camera");
  engine::Camera& camera = cam.AddComponent<engine::Camera>();
  camera.isMainCamera = true;
  // TopFrame and BottomFrame repeat this colour so that they blend into the background; change all
  // three together.
  camera.backgroundColor = Vector4(0.16f, 0.22f, 0.18f, 1.0f);
  scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
  BuildAudioManager(scene, contentDir, "menu");

  GameObject& root = scene.CreateGameObject("Menu");
  root.setLayer(5);
  root.AddComponent<engine::Canvas>();
  engine::CanvasScaler& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // A portrait column: the whole 3000 x 5333 layout fits any window, centred with margins
  // on a wide one, as it fills a phone's portrait screen.
  scaler.referenceResolution = Vector2(3000.0f, kMenuColumnHeight);
  // Expand takes the smaller of the two window ratios. A 1920 x 1080 window gives 0.64 across and
  // 0.2025 down, so the scale is 0.2025 and the column is about 607 pixels wide.
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  game::LevelMap& map = root.AddComponent<game::LevelMap>();

  UiKit kit(scene);
  // The road of stages: nodes in a column, the current stage kept in the middle.
  GameObject& road = kit.Empty("Road", root, {{0.5f, 0.5f}, {0, -200}, {900, 380}});
  // Zero spacing keeps the path segments of adjacent nodes touching.
  road.AddComponent<engine::VerticalLayoutGroup>().spacing = 0.0f;
  SceneAssets& assets = root.AddComponent<SceneAssets>();
  // LevelMap stores bare pointers, so the templates have to live in SceneAssets; a local template
  // would be gone once this function returns.
  map.firstLevel = &assets.Add(StageNodeTemplate(contentDir, "FirstStage", false));
  map.levels = &assets.Add(StageNodeTemplate(contentDir, "Stage", false));
  map.lastLevel = &assets.Add(StageNodeTemplate(contentDir, "LastStage", true));
  map.levelParent = &road.transform();
  map.PassedLevelSprite = {"circle", palette::kBlue};
  map.NotPassedLevelSprite = {"circle", palette::kGrey};
  // Everything above the road's top and below the play button is covered by the frame.
  kit.Panel("TopFrame", root, {{0.5f, 1.0f}, {0, -700}, {3000, 1400}}, Vector4(0.16f, 0.22f, 0.18f, 1.0f), "");
  kit.Label("Title", root, {{0.5f, 1.0f}, {0, -550}, {2800, 600}}, config.Text("title"), 480, palette::kGold);
  kit.Label("Subtitle", root, {{0.5f, 1.0f}, {0, -1050}, {2800, 250}}, config.Text("subtitle"), 150);
  // Covers the lowest 2200 units, while TopFrame covers the highest 1400. At the reference height
  // that leaves a gap from 2200 to about 3933, and the road's centre sits at about 2467. Moving a
  // frame or the road changes how many nodes show.
  kit.Panel("BottomFrame", root, {{0.5f, 0.0f}, {0, 1100}, {3000, 2200}}, Vector4(0.16f, 0.22f, 0.18f, 1.0f), "");
  kit.Label("StageCaption", root, {{0.5f, 0.0f}, {0, 2000}, {1800, 200}}, config.Text("stage"), 150);
  map.stageText = &kit.Label("Stage", root, {{0.5f, 0.0f}, {0, 1750}, {1800, 300}}, "1", 260, palette::kGold);
  engine::Button& play = kit.TextButton("Play", root, {{0.5f, 0.0f}, {0, 1100}, {1800, 420}}, config.Text("play"), 260,
                                        palette::kGreen);
  // Capturing the reference binds to the component itself, so the listener stays valid after this
  // function returns, for as long as the component lives.
  play.onClick.AddListener([&map] { map.StartBattle(); });
  UiKit::SoundOnClick(play, "buttonClick");
  // The bottom bar's tabs; the last one (the map) is selected at start.
  GameObject& bar = kit.Panel("BottomBar", root, {{0.5f, 0.0f}, {0, 250}, {3000, 500}}, palette::kDark, "").gameObject();
  {
    // The bar runs the window's whole width; its tabs stay in the column.
    engine::RectTransform& r = engine::RectTransform::Of(bar);
    // With the anchors at both edges, a zero sizeDelta.x means exactly the parent's width; leaving
    // 3000 there would add it on top.
    r.anchorMin.x = 0.0f;
    r.anchorMax.x = 1.0f;
    r.sizeDelta.x = 0.0f;
  }
  const auto tabController = engine::AnimatorController::Load(contentDir + "/animators/tab.json");
  // The explicit reference return type is needed, as a plain auto lambda would return the button
  // by value.
  auto tab = [&](const char* name, const std::string& label, float x) -> engine::Button& {
    engine::Button& b = kit.TextButton(name, bar, {{0.5f, 0.5f}, {x, 0}, {940, 380}}, label, 130, palette::kBlue);
    b.gameObject().AddComponent<engine::Animator>().setController(tabController);
    UiKit::SoundOnClick(b, "buttonClick");
    return b;
  };
  // Tabs are 940 wide and 990 apart, which leaves gaps of 50 and keeps the outer edges at 1460
  // from the centre, inside the column's 1500.
  engine::Button& collection = tab("CollectionTab", config.Text("collection"), -990.0f);
  engine::Button& army = tab("ArmyTab", config.Text("army"), 0.0f);
  engine::Button& mapTab = tab("MapTab", config.Text("map"), 990.0f);
  game::BottomPanelController& tabs = bar.AddComponent<game::BottomPanelController>();
  // Tab indices follow the order from left to right: 0 collection, 1 army, 2 map.
  collection.onClick.AddListener([&tabs] { tabs.AnimSet(0); });
  army.onClick.AddListener([&tabs] { tabs.AnimSet(1); });
  GameObject& collectionHolder = BuildCollectionScreen(scene, root, collection, contentDir);
  GameObject& armyHolder = BuildArmyScreen(scene, root, config.cards, army, contentDir);
  // The army holder must carry this component, because the play button and the arrow are handed to
  // it below.
  auto* menuTutorial = armyHolder.GetComponent<game::MenuTutorialOnMenu>();
  // The screens cover the whole menu; leaving one (its BACK or the map tab) selects the map again.
  std::vector<GameObject*> screens = {&collectionHolder.transform().GetChild(0)->gameObject(),
                                      &armyHolder.transform().GetChild(0)->gameObject()};
  // The screen list is captured by value because the vector is local to this function.
  mapTab.onClick.AddListener([&tabs, screens] {
    tabs.AnimSet(2);
    for (GameObject* screen : screens) screen->SetActive(false);
  });
  for (GameObject* screen : screens)
    if (engine::Transform* back = screen->transform().Find("Back"))
      if (auto* b = back->gameObject().GetComponent<engine::Button>()) b->onClick.AddListener([&tabs] { tabs.AnimSet(2); });
  menuTutorial->menuButtons = {&play};
  engine::Image& arrow = kit.Panel("TutorialArrow", root, {{0.0f, 0.0f}, {0, 0}, {320, 320}}, palette::kText,
                                   game::PointerArrow::SpriteFor({0.0f, -1.0f}));
  arrow.raycastTarget = false;
  arrow.gameObject().AddComponent<game::PointerArrow>();
  arrow.gameObject().SetActive(false);
  menuTutorial->tutorialArrow = &arrow.gameObject();

  GameObject& circle = kit.Fill("TransitionCircle", root);
  engine::Image& img = circle.AddComponent<engine::Image>();
  img.color = Vector4(0.05f, 0.05f, 0.07f, 0.0f);
  // This image fills the screen, so it must let taps through to the menu. Zero alpha and zero fill
  // keep it unseen at the start.
  img.raycastTarget = false;
  img.type = engine::Image::Type::Filled;
  img.fillMethod = engine::Image::FillMethod::Radial360;
  img.setFillAmount(0.0f);
  engine::Animator& anim = circle.AddComponent<engine::Animator>();
  anim.setController(engine::AnimatorController::Load(contentDir + "/animators/transition.json"));
  circle.AddComponent<game::TransitionCircle>();
  map.transitionCircleAnim = &anim;
  BuildHand(root, contentDir);
}

}  // namespace content
