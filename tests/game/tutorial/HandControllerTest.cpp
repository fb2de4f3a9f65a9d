#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/HandController.h"
#include "support/BattleFixture.h"

namespace {

using game::HandController;

class HandControllerTest : public testing_support::BattleFixture {
 protected:
  HandController& MenuHand() {
    engine::SceneManager::LoadImmediately(1);
    Step();
    return *scene().FindObjectOfType<HandController>();
  }
};

TEST_F(HandControllerTest, TheHandFollowsThePointerAndPressesWhileHeld) {
  HandController& hand = MenuHand();
  inputScript().Move(engine::InputTime::Frame(engine::Time::frameCount() + 1), {120, 300});
  inputScript().Press(engine::InputTime::Frame(engine::Time::frameCount() + 2), {120, 300});
  Step(3);
  EXPECT_NEAR(hand.rectTransform->screenRect().center().x, 120.0f, 0.5f);
  EXPECT_NEAR(hand.rectTransform->screenRect().center().y, 300.0f, 0.5f);
  EXPECT_TRUE(hand._isHolding);
  inputScript().Release(engine::InputTime::Frame(engine::Time::frameCount() + 1), {120, 300});
  Step(3);
  EXPECT_FALSE(hand._isHolding);
  EXPECT_TRUE(hand._animator->IsInState("up"));
}

TEST_F(HandControllerTest, SwayOnlyTiltsInTheScreenPlane) {
  HandController& hand = MenuHand();
  hand.origin_rotation = engine::AngleAxis(30.0f, engine::Vector3(0, 0, 1));
  hand.intensity = 0.0f;
  const engine::Quaternion t = hand.SwayTarget(5.0f, -3.0f);
  EXPECT_FLOAT_EQ(t.w, 1.0f);
  EXPECT_FLOAT_EQ(t.x, 0.0f);
  EXPECT_FLOAT_EQ(t.y, 0.0f);
  EXPECT_FLOAT_EQ(t.z, hand.origin_rotation.z);

  hand._swayActive = false;
  const engine::Quaternion before = hand.transform().localRotation();
  inputScript().MoveAlong(engine::InputTime::Frame(engine::Time::frameCount() + 1), {0, 0}, {400, 400}, 10);
  Step(12);
  EXPECT_EQ(hand.transform().localRotation(), before);
}

}  // namespace
