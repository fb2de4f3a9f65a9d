#include <cmath>

#include "BattleViewFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

class CameraPanningTest : public testing_support::BattleViewFixture {};

TEST_F(CameraPanningTest, FlyInShowsTheEnemyBaseThenComesToRestAndIgnoresPressesOnTheWay) {
  EXPECT_FLOAT_EQ(RigZ(), layout_.enemyTower.z - 11.0f);
  EXPECT_FALSE(panning_->SwerveActivate);

  panning_->StartCamAnim();
  Step(5);
  const float z0 = RigZ();
  // A drag on the field during the fly-in neither pans nor holds.
  const Vector2 from = ScreenOf({0, 0, z0 + 4}), to = ScreenOf({0, 0, z0 + 1});
  PressAndDrag(from, to, 30);
  EXPECT_FALSE(panning_->isPanning);
  EXPECT_FLOAT_EQ(panning_->deltaTime, 0.0f);
  EXPECT_NEAR(RigZ(), z0 - 40.0f * 31.0f / 60.0f, 1e-3f);  // 40 units per second, nothing added
  EXPECT_FALSE(panning_->SwerveActivate);
  EXPECT_TRUE(DrawersOpen());
  EXPECT_FALSE(ui_->levelStarted);

  // Still held when the view comes to rest: that press stays ignored to its end.
  for (int i = 0; i < 120 && !panning_->SwerveActivate; ++i) Step();
  EXPECT_TRUE(panning_->SwerveActivate);
  MoveTo(to, from, 10);
  Step(80);
  EXPECT_FALSE(panning_->isPanning);
  EXPECT_EQ(rig_->transform().position(), Vector3(0, 0, -7));
  EXPECT_TRUE(DrawersOpen());
  Release(from);
  EXPECT_FALSE(panning_->flyingIn());
  EXPECT_TRUE(ui_->levelStarted);  // no lesson: the fight begins with the view at rest
}

TEST_F(CameraPanningTest, InTheTutorialTheFirstPanStartsTheFight) {
  tutorial_->Tutorial = true;
  FlyIn();
  EXPECT_TRUE(tutorial_->PanningTutorial->activeSelf());
  EXPECT_FALSE(ui_->levelStarted);
  const Vector2 from = ScreenOf({0, 0, 5}), to = ScreenOf({0, 0, 2});
  PressAndDrag(from, to, 20);
  EXPECT_TRUE(ui_->levelStarted);
  EXPECT_FALSE(tutorial_->PanningTutorial->activeSelf());
}

TEST_F(CameraPanningTest, HoldingStillBecomesAPanAfterTheHoldTimeWithoutMovingTheView) {
  FlyIn();
  const Vector2 at = ScreenOf({0, 0, 3});
  PressAndDrag(at, at, 0);
  Step(64);  // 1.1 s held
  EXPECT_FALSE(panning_->isPanning);
  Step(12);  // 1.3 s
  EXPECT_TRUE(panning_->isPanning);
  EXPECT_FLOAT_EQ(RigZ(), -7.0f);
  Release(at);
  EXPECT_FALSE(panning_->isPanning);
}

// Finger moves along the field by `ground` units (negative: toward the player, which pulls
// the view up the field) starting with the rig at `startZ`.
struct DragCase {
  const char* name;
  float startZ;
  float ground;
  bool pans;
  float expectedZ;
};

class CameraDragTest : public CameraPanningTest, public testing::WithParamInterface<DragCase> {};

TEST_P(CameraDragTest, ViewFollowsTheGrabPointWithinItsBounds) {
  const DragCase& c = GetParam();
  FlyIn();
  rig_->transform().setPosition({0, 0, c.startZ});
  Step();  // the camera catches up with the rig
  const Vector2 from = ScreenOf({0, 0, c.startZ + 12});
  const Vector2 to = ScreenOf({0, 0, c.startZ + 12 + c.ground});
  PressAndDrag(from, to, 20);  // a third of a second
  Step(3);
  EXPECT_EQ(panning_->isPanning, c.pans);
  EXPECT_NEAR(RigZ(), c.expectedZ, 0.05f);  // the pointer lands on whole pixels
  EXPECT_FLOAT_EQ(rig_->transform().position().x, 0.0f);
  EXPECT_FLOAT_EQ(rig_->transform().position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, CameraDragTest,
    testing::Values(DragCase{"ShortDragStaysPut", 10.0f, -0.6f, false, 10.0f},
                    DragCase{"DragTowardThePlayerMovesUpOneAndAHalfTimes", 10.0f, -3.0f, true, 14.5f},
                    DragCase{"DragTowardTheEnemyMovesDown", 10.0f, 2.0f, true, 7.0f},
                    DragCase{"LowerBoundHolds", -7.0f, 2.0f, true, -7.0f},
                    DragCase{"UpperBoundHolds", 49.0f, -4.0f, true, 51.0f}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(CameraPanningTest, DraggingBackFromTheUpperBoundMovesTheViewAtOnce) {
  FlyIn();
  rig_->transform().setPosition({0, 0, 48});
  Step();
  const Vector2 from = ScreenOf({0, 0, 60});
  const Vector2 past = ScreenOf({0, 0, 55});  // would carry the view to 55.5
  PressAndDrag(from, past, 20);
  EXPECT_FLOAT_EQ(RigZ(), 51.0f);
  // Back the way it came: the first step back toward the range is taken as soon as the
  // finger is back over its grab point (ground 61 as seen from the bound), and from there
  // the ground sticks to the finger again.
  const Vector2 mid = ScreenOf({0, 0, 62});
  MoveTo(past, mid, 10);
  EXPECT_NEAR(RigZ(), 49.5f, 0.05f);
  const float midZ = RigZ();
  MoveTo(mid, from, 5);
  EXPECT_LT(RigZ(), midZ);
  EXPECT_NEAR(RigZ(), 48.0f, 0.05f);
}

// What lies under the finger when it presses on the field.
enum class Hud { None, Untagged, IgnoreUI };

class CameraHudTest : public CameraPanningTest, public testing::WithParamInterface<Hud> {};

TEST_P(CameraHudTest, OnlyBlockingHudKeepsAPressFromPanningAndClosingTheDrawers) {
  FlyIn();
  if (GetParam() != Hud::None) {
    Canvas& overlay = MakeCanvas("overlay", 1);
    // A transparent full-screen panel.
    Image& panel = MakeImage("panel", overlay, {500, 1000}, {1000, 2000});
    panel.color.w = 0.0f;
    if (GetParam() == Hud::IgnoreUI) panel.gameObject().setTag("IgnoreUI");
  }
  const bool blocked = GetParam() == Hud::IgnoreUI;
  const Vector2 from = ScreenOf({0, 0, 5}), to = ScreenOf({0, 0, 2});
  PressAndDrag(from, to, 20);
  Step();
  EXPECT_EQ(panning_->isPanning, !blocked);
  EXPECT_NEAR(RigZ(), blocked ? -7.0f : -7.0f + 4.5f, 0.05f);  // whole pixels
  EXPECT_EQ(DrawersOpen(), blocked);
  EXPECT_EQ(DrawersClosed(), !blocked);
  Release(to);
  EXPECT_FALSE(panning_->isPanning);
}

std::string HudName(const testing::TestParamInfo<Hud>& info) {
  switch (info.param) {
    case Hud::None: return "Field";
    case Hud::Untagged: return "UntaggedPanel";
    case Hud::IgnoreUI: return "IgnoreUIPanel";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Hud, CameraHudTest, testing::Values(Hud::None, Hud::Untagged, Hud::IgnoreUI), HudName);

}  // namespace
