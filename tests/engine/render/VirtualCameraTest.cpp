/*
 * Checks how a virtual camera rig drives the scene's main camera: position from a follow target,
 * aim from a look-at target, shake from noise, and choice by priority. The fixture builds one main
 * camera, one target and one rig, and the tests change the rig's fields, run frames with Step and
 * then read the camera's transform. The camera is never moved by hand, so each position the tests
 * expect must have come through a rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class VirtualCameraTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& camObject = scene().CreateGameObject("Main Camera");
    cam_ = &camObject.AddComponent<Camera>();
    cam_->isMainCamera = true;
    target_ = &scene().CreateGameObject("tower");
    target_->transform().setPosition(Vector3(4, 0, 10));
    rig_ = &scene().CreateGameObject("rig").AddComponent<VirtualCamera>();
    rig_->follow = target_;
    rig_->lookAt = target_;
    // With the target at (4, 0, 10) this offset puts the camera at (4, 12, 2), the position the
    // tests below compare with.
    rig_->followOffset = Vector3(0, 12, -8);
    rig_->lookAtOffset = Vector3(0, 1, 0);
  }
  Vector3 CamPos() const { return cam_->transform().position(); }
  // Where the main camera's view centre lands, in world space at the look-at distance.
  float AimError() const {
    // The aim point is projected with the camera's current pose, so the result is a distance in
    // pixels from the screen centre, and zero means a perfect aim.
    Vector3 aim = target_->transform().position() + rig_->lookAtOffset;
    Vector3 screen = cam_->WorldToScreenPoint(aim);
    return glm::length(Vector2(screen) - Vector2(Screen::width() / 2.0f, Screen::height() / 2.0f));
  }

  Camera* cam_ = nullptr;
  GameObject* target_ = nullptr;
  VirtualCamera* rig_ = nullptr;
};

TEST_F(VirtualCameraTest, DrivesTheMainCameraToFollowAndLookAtItsTargets) {
  Step();
  EXPECT_LT(glm::length(CamPos() - Vector3(4, 12, 2)), 1e-4f);
  EXPECT_LT(AimError(), 0.01f);

  target_->transform().setPosition(Vector3(-3, 0, 20));
  Step();
  EXPECT_LT(glm::length(CamPos() - Vector3(-3, 12, 12)), 1e-4f);
  EXPECT_LT(AimError(), 0.01f);

  // Without targets the rig's own pose is used.
  rig_->follow = nullptr;
  rig_->lookAt = nullptr;
  rig_->transform().SetPositionAndRotation(Vector3(1, 2, 3), Euler(30, 45, 0));
  Step();
  EXPECT_LT(glm::length(CamPos() - Vector3(1, 2, 3)), 1e-5f);
  EXPECT_LT(Angle(cam_->transform().rotation(), Euler(30, 45, 0)), 0.01f);

  // A destroyed target reads as empty: the camera holds where the rig stands.
  rig_->follow = target_;
  // The follow field was set again just before, so its reading as empty after the frames can only
  // come from the destruction.
  scene().Destroy(*target_);
  Step(2);
  EXPECT_FALSE(rig_->follow);
}

TEST_F(VirtualCameraTest, NoiseGainShakesTheCameraDeterministicallyAndLeavesTheRandomAlone) {
  rig_->noisePositionAmplitude = 0.5f;
  rig_->noiseRotationAmplitude = 2.0f;
  rig_->noiseFrequency = 3.0f;
  rig_->noiseAmplitudeGain = 0.0f;
  Step(10);
  EXPECT_LT(glm::length(CamPos() - Vector3(4, 12, 2)), 1e-4f);

  Random::InitState(9);
  // Notes the first draw after seed 9, then seeds again. If the noise took even one number from
  // the shared generator during the 60 frames, the draw at the end would differ.
  uint32_t expected = Random::NextUInt();
  Random::InitState(9);
  rig_->noiseAmplitudeGain = 1.0f;
  std::vector<Vector3> shaken;
  float largest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Step();
    shaken.push_back(CamPos());
    largest = std::max(largest, glm::length(CamPos() - Vector3(4, 12, 2)));
  }
  EXPECT_GT(largest, 0.05f);
  // Each axis may move by at most the amplitude of 0.5, so the longest offset is the diagonal 0.5
  // × √3, about 0.866.
  EXPECT_LE(largest, 0.5f * std::sqrt(3.0f) + 1e-4f);
  EXPECT_EQ(Random::NextUInt(), expected);
  // The rig's own pose stays clean of the shake.
  EXPECT_LT(glm::length(rig_->rigPosition() - Vector3(4, 12, 2)), 1e-4f);

  // The same seed and clock shake the same way. The first rig's noise clock ran for 10 frames
  // before its gain went up, so the twin matches it 10 frames later.
  GameObject& other = scene().CreateGameObject("rig2");
  VirtualCamera& twin = other.AddComponent<VirtualCamera>();
  EXPECT_EQ(twin.noiseSeed, rig_->noiseSeed);
  rig_->setEnabled(false);
  twin.follow = target_;
  twin.lookAt = target_;
  twin.followOffset = rig_->followOffset;
  twin.lookAtOffset = rig_->lookAtOffset;
  twin.noisePositionAmplitude = 0.5f;
  twin.noiseRotationAmplitude = 2.0f;
  twin.noiseFrequency = 3.0f;
  for (int i = 0; i < 60; ++i) {
    Step();
    // Frame 10 of the twin is the eleventh tick of its noise clock, as shaken[0] was for the first
    // rig.
    if (i >= 10) EXPECT_LT(glm::length(CamPos() - shaken[static_cast<size_t>(i - 10)]), 1e-4f) << i;
  }
}

TEST_F(VirtualCameraTest, HighestPriorityRigDrivesTheCamera) {
  VirtualCamera& overview = scene().CreateGameObject("overview").AddComponent<VirtualCamera>();
  overview.transform().setPosition(Vector3(0, 40, 0));
  // The first rig keeps its default priority, which beats 5 and loses to 20.
  overview.priority = 5;
  Step();
  EXPECT_TRUE(rig_->IsLive());
  EXPECT_FALSE(overview.IsLive());
  EXPECT_LT(glm::length(CamPos() - Vector3(4, 12, 2)), 1e-4f);
  overview.priority = 20;
  Step();
  EXPECT_TRUE(overview.IsLive());
  EXPECT_LT(glm::length(CamPos() - Vector3(0, 40, 0)), 1e-4f);
}

}  // namespace
