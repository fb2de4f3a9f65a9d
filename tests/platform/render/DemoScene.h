/*
 * Build() fills a scene in one pass: it loads the materials, then adds the camera, the field, the
 * soldiers, the smoke, the health bar and the HUD. Three static helpers do the repeated work, one
 * for a mesh object, one for a whole soldier made of such objects and one for a UI element. The
 * objects live in the scene passed in; the struct itself keeps only a pointer to the button and a
 * click count, through which a test can see that input arrived.
 */
#pragma once
// A small battlefield made of the engine's parts, for the window and screenshot tests:
// ground, trenches, both towers, soldiers of both sides in several animator states,
// a smoke puff, a world-space health bar and a HUD with a money label and a button.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ContentDir.h"

namespace testing_support {

inline std::string GameDataDir() { return ContentDir(); }

struct DemoScene {
  // Null until Build() has run. It points into the scene, so it must not be used after the scene
  // drops the button.
  engine::Button* button = nullptr;
  int clicks = 0;

  // Position and scale are relative to the parent. With a null parent the object sits at the scene
  // root, where they are world values.
  static engine::MeshRenderer& Part(engine::Scene& s, const std::string& name, engine::Transform* parent,
                                    engine::PrimitiveMesh mesh, engine::Vector3 pos, engine::Vector3 scale,
                                    const engine::Material* m) {
    engine::GameObject& go = s.CreateGameObject(name, parent);
    go.transform().setLocalPosition(pos);
    go.transform().setLocalScale(scale);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material = m;
    return r;
  }

  // Builds the body under a root that stands at ground level. Names such as UpperLegL and Guns are
  // more than labels: the draw list tests use the same ones to give a part its role in the
  // soldier's motion, so keep them in step.
  static void Soldier(engine::Scene& s, const engine::MaterialLibrary& lib, bool player, engine::Vector3 at,
                      const std::string& state, float startTime) {
    engine::GameObject& root = s.CreateGameObject(player ? "PlayerSoldier" : "EnemySoldier");
    root.transform().setPosition(at);
    // A half turn about y makes enemies face down the field towards the player's side, and the
    // gun, set forward at local z 0.35, turns with them.
    if (!player) root.transform().setEulerAngles({0, 180, 0});
    auto& anim = root.AddComponent<engine::Animator>();
    anim.setController(engine::AnimatorController::Load(GameDataDir() + "/animators/soldier.json"));
    // Comes after setController because the state is looked up by name in that controller.
    anim.Play(state, startTime);
    const engine::Material* body = lib.Get(player ? "soldier_body_player" : "soldier_body_enemy");
    const engine::Material* skin = lib.Get(player ? "soldier_skin_player" : "soldier_skin_enemy");
    engine::Transform* t = &root.transform();
    using engine::PrimitiveMesh;
    // With a cube one unit wide, the chest spans heights 0.65 to 1.25 and the legs 0.005 to 0.655,
    // so they meet at the hip and the feet touch the ground.
    Part(s, "Chest", t, PrimitiveMesh::Cube, {0, 0.95f, 0}, {0.5f, 0.6f, 0.3f}, body);
    Part(s, "Head", t, PrimitiveMesh::Sphere, {0, 1.45f, 0}, {0.32f, 0.32f, 0.32f}, skin);
    Part(s, "UpperLegL", t, PrimitiveMesh::Cube, {-0.13f, 0.33f, 0}, {0.18f, 0.65f, 0.2f}, body);
    Part(s, "UpperLegR", t, PrimitiveMesh::Cube, {0.13f, 0.33f, 0}, {0.18f, 0.65f, 0.2f}, body);
    Part(s, "UpperArmL", t, PrimitiveMesh::Cube, {-0.33f, 0.95f, 0}, {0.14f, 0.55f, 0.16f}, body);
    Part(s, "UpperArmR", t, PrimitiveMesh::Cube, {0.33f, 0.95f, 0}, {0.14f, 0.55f, 0.16f}, body);
    Part(s, "Guns", t, PrimitiveMesh::Cube, {0.2f, 1.0f, 0.35f}, {0.08f, 0.08f, 0.6f}, lib.Get("ui_dark"));
  }

  static engine::RectTransform& Element(engine::Scene& s, const std::string& name, engine::Transform& parent,
                                        engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size) {
    engine::GameObject& go = s.CreateGameObject(name, &parent);
    auto& rt = engine::RectTransform::Of(go);
    // With both anchors on one point the element does not stretch with its parent: sizeDelta is
    // its full size and the position is an offset from that point.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
  }

  // Meant for one call per scene. A second call would add everything again and point button at the
  // newer copy.
  void Build(engine::Scene& s) {
    auto lib = engine::MaterialLibrary::Load(GameDataDir() + "/materials.json");
    using engine::PrimitiveMesh;
    engine::GameObject& cam = s.CreateGameObject("Main Camera");
    // Looking down at 52 degrees from a height of 26, the view's centre meets the ground 26 /
    // tan(52), about 20.3, ahead, near z = 10. Taking the 60 degree field of view as vertical, the
    // ground shows from about z = -6 to z = 54, which takes in both towers at 0 and 30.
    cam.transform().setPosition({0, 26, -10});
    cam.transform().setEulerAngles({52, 0, 0});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.isMainCamera = true;
    camera.fieldOfView = 60.0f;

    Part(s, "Ground", nullptr, PrimitiveMesh::Plane, {0, 0, 15}, {1.6f, 1, 4}, lib->Get("grass"));
    // The trenches lie at z = 8, 15 and 22. A block of height 1 centred at -0.45 rises 0.05 above
    // the ground, so the ground does not hide its top.
    for (int i = 0; i < 3; ++i)
      Part(s, "Trench", nullptr, PrimitiveMesh::Cube, {0, -0.45f, 8.0f + 7.0f * i}, {13, 1, 2}, lib->Get("trench"));
    Part(s, "PlayerTower", nullptr, PrimitiveMesh::Cylinder, {0, 2.5f, 0}, {3, 2.5f, 3}, lib->Get("tower_player"));
    Part(s, "EnemyTower", nullptr, PrimitiveMesh::Cylinder, {0, 2.5f, 30}, {3, 2.5f, 3}, lib->Get("tower_enemy"));
    const char* states[] = {"run", "attack_rifle", "idle", "win", "stun"};
    // Ten soldiers a side, from x = -5 to 4.9 in three staggered rows. Each side shows all five
    // states twice; the enemy's are shifted by two, so the first pair is "run" against "idle". The
    // start times keep two soldiers in the same state out of step: players 0 and 5 both run, at 0
    // and 0.5.
    for (int i = 0; i < 10; ++i) {
      float x = -5.0f + 1.1f * i;
      Soldier(s, *lib, true, {x, 0, 4.0f + (i % 3) * 1.5f}, states[i % 5], 0.1f * i);
      Soldier(s, *lib, false, {x, 0, 25.0f - (i % 3) * 1.5f}, states[(i + 2) % 5], 0.1f * i);
    }
    engine::GameObject& smoke = s.CreateGameObject("Smoke");
    smoke.transform().setPosition({2, 1, 15});
    auto& ps = smoke.AddComponent<engine::ParticleSystem>();
    ps.loop = true;
    ps.emissionRate = 30;
    ps.startSize = 0.8f;
    ps.material = lib->Get("smoke");

    // A world-space health bar over the enemy tower.
    engine::GameObject& bar = s.CreateGameObject("TowerBar");
    bar.transform().setPosition({0, 6.5f, 30});
    // The same tilt as the camera, so the bar is seen face on. At a scale of 0.02 its 300 by 40
    // units become 6 by 0.8 in the world.
    bar.transform().setEulerAngles({52, 0, 0});
    bar.transform().setLocalScale({0.02f, 0.02f, 0.02f});
    bar.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
    engine::RectTransform::Of(bar).sizeDelta = {300, 40};
    auto& barFill = Element(s, "Fill", bar.transform(), {0.5f, 0.5f}, {0, 0}, {300, 40});
    barFill.gameObject().AddComponent<engine::Image>().color = {0.9f, 0.2f, 0.2f, 1};

    engine::GameObject& hud = s.CreateGameObject("HUD");
    hud.AddComponent<engine::Canvas>();
    auto& scaler = hud.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // HUD sizes below are in units of this portrait screen. A 540 by 960 window halves them on
    // both axes; for other shapes the 0.5 match weighs width and height equally.
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;
    s.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    // Hangs from the top edge: with a centred pivot, a height of 120 at -70 covers 10 to 130 units
    // below it.
    auto& top = Element(s, "TopBar", hud.transform(), {0.5f, 1.0f}, {0, -70}, {1000, 120});
    auto& topImage = top.gameObject().AddComponent<engine::Image>();
    topImage.color = {0.1f, 0.1f, 0.12f, 0.85f};
    topImage.sprite = "panel";
    auto& money = Element(s, "Money", top.transform(), {0.5f, 0.5f}, {0, 0}, {960, 100});
    auto& moneyText = money.gameObject().AddComponent<engine::Text>();
    moneyText.text = "Money 120   Stage 3";
    moneyText.fontSize = 64;
    moneyText.color = {1, 1, 1, 1};
    moneyText.alignment = engine::TextAnchor::MiddleCenter;

    // Anchored to the bottom edge, where a height of 180 centred at 150 covers 60 to 240 units
    // above it.
    auto& buttonRect = Element(s, "SpawnButton", hud.transform(), {0.5f, 0.0f}, {0, 150}, {420, 180});
    auto& buttonImage = buttonRect.gameObject().AddComponent<engine::Image>();
    buttonImage.color = {0.96f, 0.96f, 0.92f, 1};
    buttonImage.sprite = "button";
    button = &buttonRect.gameObject().AddComponent<engine::Button>();
    // The listener captures this, so the DemoScene must not be moved or destroyed while the button
    // can still be clicked.
    button->onClick.AddListener([this] { ++clicks; });
    auto& label = Element(s, "Label", buttonRect.transform(), {0.5f, 0.5f}, {0, 0}, {400, 160});
    auto& labelText = label.gameObject().AddComponent<engine::Text>();
    labelText.text = "Soldier 10";
    labelText.fontSize = 60;
    labelText.alignment = engine::TextAnchor::MiddleCenter;
    // The label covers nearly the whole button, so it is taken out of hit testing to let the
    // pointer land on the button's own image.
    labelText.raycastTarget = false;
  }
};

}  // namespace testing_support
