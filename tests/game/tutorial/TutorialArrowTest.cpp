#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/camera/CameraPanning.h"
#include "game/camera/UIHitFilter.h"
#include "game/tutorial/PointerArrow.h"
#include "game/tutorial/TutorialBehaviour.h"
#include "support/BattleFixture.h"

namespace {

using engine::InputTime;
using engine::RectTransform;
using engine::Vector2;
using game::SaveLoadManager;
using game::TutorialBehaviour;

// The first battle of a new player on the real battle scene: the arrow, the HUD it points
// at and the camera at its resting view after the fly-in.
class TutorialArrowTest : public testing_support::BattleFixture {
 protected:
  // Loads the first battle and flies the camera in; the fight starts on the lesson's pan.
  TutorialBehaviour& StartFirstBattle() {
    // What a first menu visit grants: the rifleman and the first strike.
    SaveLoadManager::SetCardUpgradedLevel(true, 0, 1);
    SaveLoadManager::SetCardUpgradedLevel(false, 0, 1);
    ui_ = &LoadBattle(2);
    tutorial_ = scene().FindObjectOfType<TutorialBehaviour>();
    ui_->StartLevel();
    for (int i = 0; i < 600 && !tutorial_->PanningTutorial->activeSelf(); ++i) Step();
    EXPECT_TRUE(tutorial_->PanningTutorial->activeSelf());
    tutorial_->SwerveCamSwervePanel();
    EXPECT_TRUE(ui_->levelStarted);
    return *tutorial_;
  }
  Vector2 Centre(engine::GameObject& g) const { return RectTransform::Of(g).screenRect().center(); }
  engine::Rect Body() const { return RectTransform::Of(*tutorial_->TutorialArrow).screenRect(); }
  Vector2 Tip() const { return tutorial_->ArrowTip(); }
  const game::PointerArrow& Pointer() const { return *tutorial_->TutorialArrow->GetComponent<game::PointerArrow>(); }
  bool ArrowShown() const { return tutorial_->TutorialArrow->activeInHierarchy(); }
  // Beside the element, not over it (its label stays readable), pointing into it from close by,
  // and showing the picture that points that way.
  testing::AssertionResult PointsAt(engine::GameObject& target) const {
    const engine::Rect r = RectTransform::Of(target).screenRect(), body = Body();
    const float side = std::min(body.width, body.height);
    if (Overlap(body, r)) return testing::AssertionFailure() << "the arrow covers " << target.name();
    const Vector2 into = Tip() + Pointer().direction() * (0.15f * side);
    if (!r.Contains(into)) return testing::AssertionFailure() << "the arrow points past " << target.name();
    const auto* image = tutorial_->TutorialArrow->GetComponent<engine::Image>();
    if (image->sprite != game::PointerArrow::SpriteFor(Pointer().direction()))
      return testing::AssertionFailure() << "the picture " << image->sprite << " points elsewhere";
    return testing::AssertionSuccess();
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
  }
  // All of the arrow on the screen and over nothing that keeps presses off the field.
  bool BodyClear() const {
    const engine::Rect b = Body();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (b.x < 0.0f || b.y < 0.0f || b.xMax() > w || b.yMax() > h) return false;
    for (float fx : {0.0f, 0.5f, 1.0f})
      for (float fy : {0.0f, 0.5f, 1.0f})
        if (game::UIHitFilter::IsBlockedAt(Vector2(b.x + b.width * fx, b.y + b.height * fy))) return false;
    return true;
  }
  // A tap, and a moment to look before the next one (a drawer's buttons pop in).
  void TapAt(Vector2 p) {
    inputScript().Tap(InputTime::Frame(engine::Time::frameCount() + 1), p);
    Step(20);
  }
  void Tap(engine::GameObject& g) { TapAt(Centre(g)); }
  // Where the arrow would be on the target itself, and whether a press there reaches it.
  Vector2 OnScreen(engine::GameObject& target) const {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(target.transform().position()));
  }
  engine::GameObject* PressedAt(Vector2 p) const {
    std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay(p));
    return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
  }

  game::InGameUI* ui_ = nullptr;
  TutorialBehaviour* tutorial_ = nullptr;
};

// Screen points equal but for rounding.
MATCHER_P(At, point, "") { return glm::distance(arg, point) < 0.5f; }

TEST_F(TutorialArrowTest, ThePurchaseStepsPointAtTheToggleWhileClosedAndAtTheButtonOnceOpen) {
  TutorialBehaviour& t = StartFirstBattle();
  engine::GameObject& soldiers = ui_->soldier_CardsUIToggle->gameObject();
  engine::GameObject& rifleman = ui_->soldierButtons[0].button->gameObject();
  engine::GameObject& skills = ui_->skill_CardsUIToggle->gameObject();
  engine::GameObject& strike = ui_->skillButtons[0].button->gameObject();

  Run(4.0);  // the income passes 9
  ASSERT_EQ(t.currentState, 1);
  ASSERT_TRUE(ArrowShown());
  EXPECT_TRUE(PointsAt(soldiers));
  Tap(soldiers);
  EXPECT_TRUE(ui_->soldier_CardsUIToggle->isOn());
  EXPECT_TRUE(PointsAt(rifleman));
  EXPECT_EQ(t.PointedUI(), &RectTransform::Of(rifleman));
  Tap(soldiers);  // closed again: back to the toggle, still waiting
  EXPECT_FALSE(ui_->soldier_CardsUIToggle->isOn());
  EXPECT_TRUE(PointsAt(soldiers));
  EXPECT_EQ(t.currentState, 1);
  Tap(soldiers);
  Tap(rifleman);
  EXPECT_EQ(t.currentState, 2);
  EXPECT_FALSE(ArrowShown());

  t.TutorialState(2);
  t.TutorialState(3);
  SaveLoadManager::SetMoney(60);
  Run(1.1);  // an income tick with 50 or more
  ASSERT_EQ(t.currentState, 5);
  EXPECT_TRUE(PointsAt(skills));
  Tap(skills);
  EXPECT_TRUE(PointsAt(strike));
  // A press on the field closes the drawers, and the arrow goes back to the toggle.
  TapAt(Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.55f));
  EXPECT_FALSE(ui_->skill_CardsUIToggle->isOn());
  EXPECT_TRUE(PointsAt(skills));
  Tap(skills);
  Tap(strike);
  EXPECT_EQ(t.currentState, 6);
  EXPECT_FALSE(ArrowShown());
}

TEST_F(TutorialArrowTest, TheTrenchToTargetIsClearOfTheHudAtTheRestingViewOnPhoneWindows) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetSize(w, h);
    TutorialBehaviour& t = StartFirstBattle();
    const game::CameraPanning& rig = *ui_->CamPan;
    ASSERT_FLOAT_EQ(rig.transform().position().z, rig.firstPose.z);  // at rest
    t.currentState = 2;
    t.TutorialState(2);
    Step();
    engine::GameObject& trench = *t.TutorialObjects[0];
    EXPECT_EQ(t.tutorialText->text, TutorialBehaviour::kTargetCaption);
    EXPECT_THAT(Tip(), At(OnScreen(trench)));  // on the trench itself, not waiting at an edge
    EXPECT_TRUE(BodyClear());
    EXPECT_EQ(PressedAt(Tip()), &trench);
    // The caption rides behind the arrow, clear of it.
    EXPECT_FALSE(Overlap(RectTransform::Of(t.tutorialText->gameObject()).screenRect(), Body()));
    engine::SceneManager::Unload();
  }
}

TEST_F(TutorialArrowTest, ATargetOutOfViewKeepsTheArrowAtAClearEdgeTowardIt) {
  TutorialBehaviour& t = StartFirstBattle();
  t.SetLastTrenchTutorial();  // the enemy tower, far up the field from the resting view
  Step();
  const float h = static_cast<float>(engine::Screen::height());
  EXPECT_GT(OnScreen(*t.tower).y, h);
  EXPECT_GT(Tip().y, h * 0.5f);
  EXPECT_GT(Pointer().direction().y, 0.7f);  // up the field, toward the tower
  EXPECT_EQ(tutorial_->TutorialArrow->GetComponent<engine::Image>()->sprite, "pointerUp");
  EXPECT_TRUE(BodyClear());
  const engine::Rect topBar = RectTransform::Of(ui_->levelIndicator->transform().parent()->gameObject()).screenRect();
  EXPECT_LE(Body().yMax(), topBar.y) << "the arrow sits over the top bar";
  // Panning up the field brings the tower in, and the arrow's tip onto it.
  ui_->CamPan->transform().setPosition(engine::Vector3(0.0f, 0.0f, ui_->CamPan->CurrentRange.z));
  Step(2);
  EXPECT_THAT(Tip(), At(OnScreen(*t.tower)));
  EXPECT_TRUE(BodyClear());
  EXPECT_EQ(PressedAt(Tip()), t.tower);
}

TEST_F(TutorialArrowTest, TheCaptionIsClearedWhenVictoryOrDefeatBegins) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "victory" : "defeat");
    TutorialBehaviour& t = StartFirstBattle();
    t.currentState = 2;
    t.TutorialState(2);
    ASSERT_EQ(t.tutorialText->text, TutorialBehaviour::kTargetCaption);
    for (game::TowerBehaviour* tower : scene().FindObjectsOfType<game::TowerBehaviour>())
      if (tower->side != win) tower->TakeDamage(1000);
    Step();
    EXPECT_EQ(ui_->levelResult, win ? 1 : -1);
    EXPECT_EQ(t.tutorialText->text, "");
    EXPECT_FALSE(ArrowShown());
    engine::SceneManager::Unload();
  }
}

TEST_F(TutorialArrowTest, TheTowerLessonsCaptionGoesWhenTheTowerIsTargeted) {
  TutorialBehaviour& t = StartFirstBattle();
  t.currentState = 4;
  t.SetLastTrenchTutorial();
  ASSERT_EQ(t.tutorialText->text, TutorialBehaviour::kTargetCaption);
  t.ClickTowerTutorial();
  EXPECT_EQ(t.tutorialText->text, "");
  EXPECT_FALSE(ArrowShown());
}

}  // namespace
