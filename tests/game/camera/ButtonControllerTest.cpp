/*
 * Checks press-and-hold on world objects: a press on a trench line or the enemy tower shows a
 * loading display, and when the hold completes the object becomes the target. The same press also
 * feeds the camera panning, so the tests pin down which of the two wins as time passes or the
 * finger moves. A test first moves the view with Aim or by hand, then scripts the pointer with
 * PressAndDrag and Release while Step advances frames. HUD panels laid over the field by Cover
 * decide whether the press reaches it at all.
 */
#include "BattleViewFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/ButtonController.h"

using namespace engine;

namespace {

enum class Pressed { Trench, Tower };
// Despite its wording, the IgnoreUI tag marks the panel that blocks presses on the field; an
// untagged panel lets them through, even when it covers the whole screen.
enum class Hud { None, Untagged, IgnoreUI };

// A trench line at z 14 under a trench manager and the enemy tower, each with its world
// button bound as the battle binds it, and the fight under way.
class ButtonControllerTest : public testing_support::BattleViewFixture {
 protected:
  // The base SetUp has to run first because it creates the scene objects, including the EnemyTower
  // found by name below. FlyIn comes last, since presses made while the camera is still flying in
  // are ignored.
  void SetUp() override {
    BattleViewFixture::SetUp();
    GameObject& manager = scene().CreateGameObject("Trenches");
    manager.AddComponent<game::TrenchManager>();
    GameObject& line = scene().CreateGameObject("Trench", &manager.transform());
    line.transform().setPosition({0, 0, 14});
    line.AddComponent<BoxCollider>().setSize({16, 1, 3});
    trench_ = &line.AddComponent<game::TrenchesControl>();
    trench_->trenchesOwnerPlayer = true;
    trench_->trenchesCanvas = &scene().CreateGameObject("trenchHold", &line.transform());
    trenchFlag_ = &scene().CreateGameObject("flag", &line.transform());
    auto& trenchButton = line.AddComponent<game::ButtonController>();
    trenchButton.pressEvent.AddListener([t = trench_] { t->ClickTrench(); });

    GameObject& enemy = *scene().Find("EnemyTower");
    auto& box = enemy.AddComponent<BoxCollider>();
    box.setSize({4, 8, 4});
    // With a height of 8 and its centre 4 up, the box reaches from the tower's base to 8 above it.
    // Aim presses at 4 up, the middle of the box.
    box.setCenter({0, 4, 0});
    tower_ = &enemy.AddComponent<game::TowerBehaviour>();
    tower_->side = false;
    tower_->trenchesCanvas = &scene().CreateGameObject("towerHold", &enemy.transform());
    tower_->trenchesCanvas->SetActive(false);  // shown while a hold loads
    towerFlag_ = &scene().CreateGameObject("flag", &enemy.transform());
    auto& towerButton = enemy.AddComponent<game::ButtonController>();
    towerButton.pressEvent.AddListener([t = tower_] { t->SetTargetTower(); });

    FlyIn();
    ui_->levelStarted = true;
  }

  // Screen point of the pressed object, with the view moved so that it is in sight.
  Vector2 Aim(Pressed p) {
    // The Step lets the camera catch up with the moved rig. ScreenOf reads the camera, so a point
    // taken before that frame would belong to the old view.
    rig_->transform().setPosition({0, 0, p == Pressed::Tower ? 51.0f : 4.0f});
    Step();
    const Vector2 at = p == Pressed::Tower ? ScreenOf(layout_.enemyTower + Vector3(0, 4, 0)) : ScreenOf({0, 0.5f, 14});
    // This is an EXPECT because the fatal ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(at.x > 0 && at.x < 1000 && at.y > 0 && at.y < 2000) << "off screen";
    return at;
  }
  GameObject* HoldDisplay(Pressed p) const { return p == Pressed::Trench ? trench_->trenchesCanvas : tower_->trenchesCanvas; }
  bool Loading(Pressed p) const { return HoldDisplay(p)->activeSelf(); }
  // A trench counts as the target when its own object is the target area and its flag is the
  // active one; for the tower the flag alone decides.
  bool TargetSet(Pressed p) const {
    if (p == Pressed::Trench) return trench_->GetTargetArea() == &trench_->gameObject() && ui_->activeFlag.get() == trenchFlag_;
    return ui_->activeFlag.get() == towerFlag_;
  }
  void Cover(Hud hud) {
    if (hud == Hud::None) return;
    Canvas& overlay = MakeCanvas("overlay", 1);
    // Centred at (500, 1000) and sized 1000 by 2000, the panel spans (0, 0) to (1000, 2000), the
    // same screen limits that Aim checks against.
    Image& panel = MakeImage("panel", overlay, {500, 1000}, {1000, 2000});
    panel.color.w = 0.0f;  // transparent, full screen
    if (hud == Hud::IgnoreUI) panel.gameObject().setTag("IgnoreUI");
  }

  game::TrenchesControl* trench_ = nullptr;
  game::TowerBehaviour* tower_ = nullptr;
  GameObject* trenchFlag_ = nullptr;
  GameObject* towerFlag_ = nullptr;
};

struct HoldCase {
  const char* name;
  Pressed pressed;
  Hud hud;
};

class PressAndHoldTest : public ButtonControllerTest, public testing::WithParamInterface<HoldCase> {};

// At 60 frames a second the checks fall about 0.5, 1.15 and 1.3 s into one unbroken press. The
// hold must finish before the still press is taken for a pan; if the pan came first, the target
// could never be set by holding.
TEST_P(PressAndHoldTest, StillHoldSetsTheTargetBeforeItTurnsIntoAPanUnlessBlockingHudIsOver) {
  const HoldCase& c = GetParam();
  const Vector2 at = Aim(c.pressed);
  const float restZ = RigZ();
  Cover(c.hud);
  const bool blocked = c.hud == Hud::IgnoreUI;
  // Zero drag frames give a press that stays where it is and advance a single frame.
  PressAndDrag(at, at, 0);
  Step(30);  // half a second
  EXPECT_EQ(Loading(c.pressed), !blocked);
  EXPECT_FALSE(TargetSet(c.pressed));
  Step(38);  // 1.15 s: the hold has finished, the pan test has not yet passed
  EXPECT_EQ(TargetSet(c.pressed), !blocked);
  EXPECT_FALSE(Loading(c.pressed));
  EXPECT_FALSE(panning_->isPanning);
  Step(10);  // 1.3 s: a still press is a pan now, unless the HUD took it
  EXPECT_EQ(panning_->isPanning, !blocked);
  // The pan has begun, but the finger is still on its grab point, so the view has no distance to
  // follow.
  EXPECT_FLOAT_EQ(RigZ(), restZ);
  Release(at);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, PressAndHoldTest,
    testing::Values(HoldCase{"Trench", Pressed::Trench, Hud::None},
                    HoldCase{"TrenchThroughUntaggedFullScreenPanel", Pressed::Trench, Hud::Untagged},
                    HoldCase{"TrenchUnderIgnoreUIPanel", Pressed::Trench, Hud::IgnoreUI},
                    HoldCase{"TowerThroughUntaggedFullScreenPanel", Pressed::Tower, Hud::Untagged},
                    HoldCase{"TowerUnderIgnoreUIPanel", Pressed::Tower, Hud::IgnoreUI}),
    [](const testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

class CancelTest : public ButtonControllerTest, public testing::WithParamInterface<Pressed> {};

TEST_P(CancelTest, ReleasingFarAwayCancelsTheHold) {
  const Pressed p = GetParam();
  const Vector2 at = Aim(p);
  PressAndDrag(at, at, 0);
  Step(30);
  // Without a hold under way the checks below would pass for the wrong reason, so the test stops
  // here if loading never began.
  ASSERT_TRUE(Loading(p));
  Release({20, 20});  // the corner of the screen, nowhere near
  EXPECT_FALSE(Loading(p));
  // Ninety frames are 1.5 s, longer than a full hold takes, so a hold that was merely hidden and
  // kept counting would show up as a set target.
  Step(90);
  EXPECT_FALSE(TargetSet(p));
  EXPECT_FALSE(panning_->isPanning);
}

TEST_P(CancelTest, DragThatStartsOnItPansAndCancelsTheHold) {
  const Pressed p = GetParam();
  const Vector2 at = Aim(p);
  const float startZ = RigZ();
  // The finger travels 120 pixels in 20 frames, a third of a second, so the pan starts well before
  // the hold could complete. The button stays down through the wait below, which shows that the
  // cancelled hold does not resume.
  PressAndDrag(at, at + Vector2(0, 120), 20);
  EXPECT_TRUE(panning_->isPanning);
  EXPECT_FALSE(Loading(p));
  Step(90);
  EXPECT_FALSE(TargetSet(p));
  EXPECT_NE(RigZ(), startZ);
  Release(at + Vector2(0, 120));
}

std::string PressedName(const testing::TestParamInfo<Pressed>& info) {
  return info.param == Pressed::Trench ? "Trench" : "Tower";
}

INSTANTIATE_TEST_SUITE_P(Targets, CancelTest, testing::Values(Pressed::Trench, Pressed::Tower), PressedName);

TEST_F(ButtonControllerTest, PressOnAnotherObjectStartsNothingHere) {
  // The tower stands in front of the trench line's far end: the nearest hit takes the press.
  rig_->transform().setPosition({0, 0, 51});
  Step();
  const Vector2 at = ScreenOf(layout_.enemyTower + Vector3(0, 4, 0));
  PressAndDrag(at, at, 0);
  Step(5);
  EXPECT_TRUE(Loading(Pressed::Tower));
  EXPECT_FALSE(Loading(Pressed::Trench));
  Release(at);
  // The second press lands on bare ground, so neither object may start loading. The release before
  // it ends the tower's hold, leaving nothing over from the first press.
  const Vector2 ground = ScreenOf({0, 0, 55});
  PressAndDrag(ground, ground, 0);
  Step(5);
  EXPECT_FALSE(Loading(Pressed::Tower));
  EXPECT_FALSE(Loading(Pressed::Trench));
}

}  // namespace
