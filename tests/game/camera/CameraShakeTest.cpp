/*
 * Checks the camera shake through the noise gain it sets on the virtual camera and the distance
 * the rendered camera strays from the rig's clean pose. ShakeCamera takes a strength and a
 * duration, sets the gain at once, and later frames fade it to zero.
 */
#include "BattleViewFixture.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraShake.h"

using namespace engine;

namespace {

class CameraShakeTest : public testing_support::BattleViewFixture {
 protected:
  void SetUp() override {
    BattleViewFixture::SetUp();
    shake_ = game::CameraShake::Instance();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers without checking them.
    ASSERT_NE(shake_, nullptr);
    vcam_ = shake_->virtualCamera;
    ASSERT_NE(vcam_, nullptr);
  }
  float Gain() const { return vcam_->noiseAmplitudeGain; }
  // How far the shake carries the camera off the rig's clean pose.
  float Offset() const { return Distance(camera_->transform().position(), vcam_->rigPosition()); }

  game::CameraShake* shake_ = nullptr;
  VirtualCamera* vcam_ = nullptr;
};

TEST_F(CameraShakeTest, ShakeFadesLinearlyToStill) {
  Step(10);
  EXPECT_EQ(Gain(), 0.0f);
  EXPECT_EQ(Offset(), 0.0f);

  shake_->ShakeCamera(3.0f, 0.5f);  // a bomb
  EXPECT_EQ(Gain(), 3.0f);
  Step(15);
  // Fifteen frames are 0.25 s, half of the 0.5 s shake, which leaves half of 3.0.
  EXPECT_NEAR(Gain(), 1.5f, 1e-3f);
  EXPECT_GT(Offset(), 0.0f);
  Step(15);
  EXPECT_EQ(Gain(), 0.0f);
  Step(30);
  EXPECT_EQ(Gain(), 0.0f);
  EXPECT_EQ(Offset(), 0.0f);
}

TEST_F(CameraShakeTest, DeathDuringABombShakeReplacesItWithTheWeakerShorterOne) {
  shake_->ShakeCamera(3.0f, 0.5f);
  Step(6);
  EXPECT_NEAR(Gain(), 3.0f * (1.0f - 0.2f), 1e-3f);
  shake_->ShakeCamera(1.2f, 0.2f);  // a soldier falls
  EXPECT_EQ(Gain(), 1.2f);
  EXPECT_FLOAT_EQ(shake_->startingIntensity, 1.2f);
  Step(6);
  // The fade restarts from the new call: 0.1 s of 0.2 s leaves half of 1.2.
  EXPECT_NEAR(Gain(), 0.6f, 1e-3f);
  Step(6);
  // Still after 0.2 s, although the bomb's shake would have had 0.1 s to go.
  EXPECT_NEAR(Gain(), 0.0f, 1e-5f);
  Step(12);
  EXPECT_EQ(Gain(), 0.0f);
}

TEST_F(CameraShakeTest, InstanceIsGoneWithItsScene) {
  SceneManager::LoadImmediately(0);
  EXPECT_EQ(game::CameraShake::Instance(), nullptr);
}

}  // namespace
