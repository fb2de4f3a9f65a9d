#pragma once
#include <cstdlib>
#include <string>

#include "content/BattlefieldLayout.h"
#include "content/CameraRigBuilder.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "game/battle/InGameUI.h"
#include "game/camera/CameraPanning.h"
#include "game/tutorial/TutorialBehaviour.h"
#include "support/UIFixture.h"
#include "support/ContentDir.h"

namespace testing_support {

inline std::string DataDir() { return ContentDir(); }

// The first battlefield's camera rig as the battle builds it, both towers, a UI event system
// and helpers to press and drag on the field in screen points seen through the camera.
class BattleViewFixture : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    layout_ = content::LoadBattlefieldLayout(DataDir() + "/battlefields/1.json");
    events_ = &scene().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    MakeTower("PlayerTower", layout_.playerTower, 10);
    MakeTower("EnemyTower", layout_.enemyTower, 9);
    MakeBattleController();
    rig_ = &content::BuildCameraRig(scene(), layout_, DataDir());
    panning_ = rig_->GetComponent<game::CameraPanning>();
    camera_ = engine::Camera::main();
    Step();
  }

  // The battle controller and the tutorial with only what the camera touches: the card
  // drawers (open), the card detail panel (shown) and the panning lesson (hidden). Their own
  // start-up stays off; the tests drive them.
  void MakeBattleController() {
    engine::GameObject& go = scene().CreateGameObject("GameUI");
    ui_ = &go.AddComponent<game::InGameUI>();
    ui_->setEnabled(false);
    engine::Canvas& hud = MakeCanvas("hud");
    ui_->soldier_CardsUIToggle = &MakeImage("soldierCards", hud, {50, 50}, {40, 40}).gameObject().AddComponent<engine::Toggle>();
    ui_->skill_CardsUIToggle = &MakeImage("skillCards", hud, {950, 50}, {40, 40}).gameObject().AddComponent<engine::Toggle>();
    ui_->CardInfo = &scene().CreateGameObject("cardInfo");
    tutorial_ = &go.AddComponent<game::TutorialBehaviour>();
    tutorial_->setEnabled(false);
    tutorial_->Tutorial = false;
    tutorial_->gameUI = ui_;
    tutorial_->PanningTutorial = &scene().CreateGameObject("panningLesson");
    tutorial_->PanningTutorial->SetActive(false);
  }
  bool DrawersOpen() const {
    return ui_->soldier_CardsUIToggle->isOn() && ui_->skill_CardsUIToggle->isOn() && ui_->CardInfo->activeSelf();
  }
  bool DrawersClosed() const {
    return !ui_->soldier_CardsUIToggle->isOn() && !ui_->skill_CardsUIToggle->isOn() && !ui_->CardInfo->activeSelf();
  }

  engine::GameObject& MakeTower(const std::string& name, engine::Vector3 at, int layer) {
    engine::GameObject& t = scene().CreateGameObject(name);
    t.setTag("Tower");
    t.setLayer(layer);
    t.transform().setPosition(at);
    return t;
  }

  // Flies in and waits for the rig to settle at its rest pose.
  void FlyIn() {
    panning_->StartCamAnim();
    for (int i = 0; i < 600 && !panning_->SwerveActivate; ++i) Step();
    Step();
  }

  float RigZ() const { return rig_->transform().position().z; }

  // Where a ground point is on screen now.
  engine::Vector2 ScreenOf(engine::Vector3 ground) const { return engine::Vector2(camera_->WorldToScreenPoint(ground)); }

  int64_t NextFrame() const { return engine::Time::frameCount() + 1; }

  // Presses at `from` next frame and moves to `to` over `frames` frames, still held.
  void PressAndDrag(engine::Vector2 from, engine::Vector2 to, int frames) {
    const int64_t f = NextFrame();
    inputScript().Move(engine::InputTime::Frame(f), from);
    inputScript().Press(engine::InputTime::Frame(f), from);
    if (frames > 0) inputScript().MoveAlong(engine::InputTime::Frame(f), from, to, frames);
    Step(frames + 1);
  }
  void MoveTo(engine::Vector2 from, engine::Vector2 to, int frames) {
    inputScript().MoveAlong(engine::InputTime::Frame(NextFrame() - 1), from, to, frames);
    Step(frames);
  }
  void Release(engine::Vector2 at) {
    inputScript().Release(engine::InputTime::Frame(NextFrame()), at);
    Step();
  }

  content::BattlefieldLayout layout_;
  engine::EventSystem* events_ = nullptr;
  engine::GameObject* rig_ = nullptr;
  game::CameraPanning* panning_ = nullptr;
  engine::Camera* camera_ = nullptr;
  game::InGameUI* ui_ = nullptr;
  game::TutorialBehaviour* tutorial_ = nullptr;
};

}  // namespace testing_support
