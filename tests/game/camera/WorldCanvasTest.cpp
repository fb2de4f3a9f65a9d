/*
 * Checks the health bars that float in the world. One test places a wall between the camera and a
 * bar and watches the bar's canvas being switched off and on, depending on what blocks the view.
 * The other loads a battle, spawns soldiers for both sides, and checks their shoulder boards, the
 * components on their bars, and that a screen point on a bar yields no UI hit belonging to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/battlefield/SpawnManager.h"
#include "game/camera/FindCamera.h"
#include "game/camera/HiddenBehindScenery.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "support/BattleFixture.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class WorldCanvasTest : public testing_support::EngineFixture {};

TEST_F(WorldCanvasTest, ABarHidesBehindSceneryButNotBehindSoldiersTriggersOrWhatItSitsOn) {
  GameObject& cam = scene().CreateGameObject("cam");
  cam.AddComponent<engine::Camera>().isMainCamera = true;
  cam.transform().setPosition({0, 10, -10});
  GameObject& tower = scene().CreateGameObject("tower");
  tower.transform().setPosition({0, 1, 10});
  tower.AddComponent<engine::BoxCollider>().setSize(Vector3(2.0f));
  GameObject& bar = scene().CreateGameObject("bar", &tower.transform());
  bar.transform().setLocalPosition({0, 0.6f, 0});  // within the tower's own box
  engine::Canvas& canvas = bar.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  auto& hider = bar.AddComponent<game::HiddenBehindScenery>();
  GameObject& wall = scene().CreateGameObject("wall");
  engine::BoxCollider& box = wall.AddComponent<engine::BoxCollider>();
  // The bar sits at (0, 1.6, 10) and the camera at (0, 10, -10), so halfway, at z 0, the line of
  // sight is 5.8 high. The wall is 4 tall, so at height 5.6 it covers 3.6 to 7.6 and cuts that
  // line; moved to x 20 it is well clear.
  box.setSize(Vector3(4.0f, 4.0f, 0.5f));

  struct Case {
    const char* what;
    Vector3 wallAt;
    const char* tag;
    bool trigger;
    bool shown;
  } cases[] = {
      {"in clear view", {20, 0, 0}, "Untagged", false, true},
      {"behind a wall", {0, 5.6f, 0}, "Untagged", false, false},
      {"behind a soldier", {0, 5.6f, 0}, "Soldier", false, true},
      {"behind a trigger volume", {0, 5.6f, 0}, "Untagged", true, true},
  };
  // The cases share one wall, so each sets position, tag and trigger flag afresh and nothing
  // carries over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wall.transform().setPosition(c.wallAt);
    wall.setTag(c.tag);
    box.setIsTrigger(c.trigger);
    Step(2);
    // Hiding switches the canvas component off rather than the bar's object, so the hider beside
    // it goes on working and can show the bar again.
    EXPECT_EQ(canvas.enabled(), c.shown);
  }
  // Switched off while the bar is hidden, it shows the bar; switched on again, it hides it.
  wall.transform().setPosition({0, 5.6f, 0});
  wall.setTag("Untagged");
  box.setIsTrigger(false);
  Step(2);
  // The bar must be hidden at this point, or seeing it shown after the hider is switched off would
  // prove nothing.
  ASSERT_FALSE(canvas.enabled());
  hider.setEnabled(false);
  Step(2);
  EXPECT_TRUE(canvas.enabled());
  hider.setEnabled(true);
  Step(2);
  EXPECT_FALSE(canvas.enabled());
}

class SoldierLookSidesTest : public testing_support::BattleFixture {};

TEST_F(SoldierLookSidesTest, OnlyEnemySoldiersWearShoulderBoardsAndEveryBarFacesTheCameraAndTakesNoTaps) {
  LoadBattle();
  auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
  ASSERT_NE(spawner, nullptr);
  spawner->SpawnSoldier(0, true);
  spawner->SpawnSoldier(0, false);
  Step(2);
  // Counts the checked soldiers, players at index 0 and enemies at index 1. Soldiers that belong
  // to a tower are skipped and not counted.
  int seen[2] = {0, 0};
  for (game::SoldierBehaviour* s : scene().FindObjectsOfType<game::SoldierBehaviour>()) {
    if (s->towerSoldier) continue;
    int boards = 0;
    for (engine::MeshRenderer* m : s->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
      boards += m->gameObject().name() == "ShoulderBoards";
    EXPECT_EQ(boards, s->soldier_Side ? 0 : 1) << (s->soldier_Side ? "player" : "enemy");
    auto* combat = s->gameObject().GetComponent<game::SoldierCombat>();
    ASSERT_NE(combat, nullptr);
    ASSERT_NE(combat->healthCanvas, nullptr);
    EXPECT_NE(combat->healthCanvas->GetComponent<game::FindCamera>(), nullptr);
    EXPECT_NE(combat->healthCanvas->GetComponent<game::HiddenBehindScenery>(), nullptr);
    ++seen[s->soldier_Side ? 0 : 1];
  }
  // A bar shows; a tap on it goes to whatever is under it.
  for (game::SoldierBehaviour* s : scene().FindObjectsOfType<game::SoldierBehaviour>())
    s->gameObject().GetComponent<game::SoldierCombat>()->healthCanvas->SetActive(true);
  // The bars were only just switched on; a frame passes before their positions are read and tested
  // for hits.
  Step();
  for (game::SoldierBehaviour* s : scene().FindObjectsOfType<game::SoldierBehaviour>()) {
    const engine::Transform& bar =
        s->gameObject().GetComponent<game::SoldierCombat>()->healthCanvas->transform();
    const Vector3 at = engine::Camera::main()->WorldToScreenPoint(bar.position());
    // RaycastAll returns the hits at the point rather than just the front one, so a bar that takes
    // taps is found even with other UI over it.
    for (const engine::RaycastResult& hit : engine::EventSystem::current()->RaycastAll(engine::Vector2(at)))
      EXPECT_FALSE(hit.gameObject->transform().IsChildOf(bar)) << hit.gameObject->name();
  }
  // Without a soldier from each side the loops could pass having checked nothing.
  EXPECT_GE(seen[0], 1);
  EXPECT_GE(seen[1], 1);
}

}  // namespace
