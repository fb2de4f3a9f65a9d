/*
 * Builds the camera rig for real battlefield layouts and checks what the player would see and
 * point at. For every battlefield the rig is moved to both ends of its pan range, a frame is run,
 * and points are projected to the screen and rays cast back from it. A second test runs the
 * opening flight to its end. The last group hands the builder a bad camera.json and expects an
 * error naming the file and the field.
 */
#include <fstream>
#include <string>

#include "../game/camera/BattleViewFixture.h"
#include "engine/core/DataError.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraShake.h"
#include "game/camera/GrassRandomizer.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class CameraRigBuilderTest : public testing_support::UIFixture {};

// Every battlefield's rig: the towers in view at the two ends of the pan range, the ground
// under the pointer, a still view at rest and grass off the lanes.
TEST_F(CameraRigBuilderTest, EveryBattlefieldFramesItsTowersAtTheEndsOfThePanRange) {
  const std::string data = testing_support::DataDir();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("battlefield " + std::to_string(n));
    // Loading the scene again clears away the rig of the battlefield before. Otherwise the main
    // camera and the grass groups found below could belong to the old one.
    SceneManager::LoadImmediately(0);
    const content::BattlefieldLayout layout = content::LoadBattlefieldLayout(data + "/battlefields/" + std::to_string(n) + ".json");
    GameObject& rig = content::BuildCameraRig(scene(), layout, data);
    auto* panning = rig.GetComponent<game::CameraPanning>();
    ASSERT_NE(panning, nullptr);
    // The upper end of the range is in z and the lower end in w, so the larger value does not come
    // last.
    EXPECT_EQ(panning->CurrentRange.z, layout.camera.upperZ);
    EXPECT_EQ(panning->CurrentRange.w, layout.camera.lowerZ);
    Camera* cam = Camera::main();
    ASSERT_EQ(cam, panning->cam.get());
    ASSERT_NE(game::CameraShake::Instance(), nullptr);
    EXPECT_EQ(game::CameraShake::Instance()->virtualCamera->noiseAmplitudeGain, 0.0f);

    // The screen is taken as 1000 by 2000. The test on s.z is needed because a point behind the
    // camera can also project to coordinates within the screen.
    auto onScreen = [cam](Vector3 p) {
      const Vector3 s = cam->WorldToScreenPoint(p);
      return s.z > 0 && s.x >= 0 && s.x <= 1000 && s.y >= 0 && s.y <= 2000;
    };
    for (float z : {layout.camera.lowerZ, layout.camera.upperZ}) {
      rig.transform().setPosition({0, 0, z});
      // The rig has just been moved, and the frame lets the camera take up its new view before
      // anything is projected.
      Step();
      // Comparing floats exactly works here because z is a copy of one of the two values. The
      // lower end must show the player's tower and the upper end the enemy's.
      EXPECT_TRUE(onScreen(z == layout.camera.lowerZ ? layout.playerTower : layout.enemyTower)) << z;
      // The pointer's ray finds the ground plane anywhere on screen.
      for (Vector2 p : {Vector2(1, 1), Vector2(999, 1), Vector2(500, 1000), Vector2(1, 1999), Vector2(999, 1999)}) {
        // The mask limits the ray to the layers of the ground, so nothing standing in between can
        // be hit first. The points are the centre and one pixel inside each corner, where the rays
        // slant the most.
        auto hit = Physics::Raycast(cam->ScreenPointToRay(p), Physics::Infinity, panning->planeLayer);
        ASSERT_TRUE(hit.has_value()) << p.x << "," << p.y;
        EXPECT_EQ(hit->collider->gameObject().layer(), 12);
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
      }
    }
    const auto groups = scene().FindObjectsOfType<game::GrassRandomizer>();
    EXPECT_EQ(static_cast<int>(groups.size()), layout.grass.groups);
    for (game::GrassRandomizer* g : groups) {
      EXPECT_EQ(g->transform().childCount(), layout.grass.tuftsPerGroup);
      // Grass may grow on both sides, so the distance from the middle line x = 0 is what counts.
      for (Transform* tuft : g->transform().children()) EXPECT_GT(std::abs(tuft->position().x), 5.9f);
    }
  }
}

TEST_F(CameraRigBuilderTest, TheFlyInEndsAtTheLayoutsRestingView) {
  content::BattlefieldLayout layout =
      content::LoadBattlefieldLayout(testing_support::DataDir() + "/battlefields/1.json");
  // The rest is moved 4 units away from the lower end, so a flight that merely stopped at the end
  // of the range would fail.
  layout.camera.restZ = layout.camera.lowerZ + 4.0f;
  GameObject& rig = content::BuildCameraRig(scene(), layout, testing_support::DataDir());
  Step();
  auto* panning = rig.GetComponent<game::CameraPanning>();
  panning->StartCamAnim();
  // SwerveActivate turning true marks the end of the flight. The limit of 600 frames turns a
  // flight that never ends into a failure instead of a hang.
  for (int i = 0; i < 600 && !panning->SwerveActivate; ++i) Step();
  ASSERT_TRUE(panning->SwerveActivate);
  EXPECT_EQ(rig.transform().position(), Vector3(0.0f, 0.0f, layout.camera.restZ));
}

// One bad camera.json: name becomes part of the test's name, so it must be unique and made of
// letters and digits, text is the file's content, and mentions is what the error has to contain.
struct BadFile {
  const char* name;
  const char* text;
  const char* mentions;
};

class CameraRigDataTest : public testing_support::UIFixture, public testing::WithParamInterface<BadFile> {};

TEST_P(CameraRigDataTest, BadCameraFileNamesTheField) {
  testing_support::TempDir dir;
  {
    // The temporary stream has closed the file by the end of this line. The directory holds
    // nothing else, while the layout comes from the real data, so the fault can only lie in
    // camera.json.
    std::ofstream(dir / "camera.json") << GetParam().text;
  }
  const content::BattlefieldLayout layout = content::LoadBattlefieldLayout(testing_support::DataDir() + "/battlefields/1.json");
  try {
    content::BuildCameraRig(scene(), layout, dir.path().string());
    FAIL() << "accepted";
  } catch (const DataError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("camera.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
  }
}

// The first file gives every section and is wrong only in its zero frequency. The second differs
// from the right key by one small letter, farclip for farClip, and that key must be named although
// other sections are absent too. The third is not JSON at all, so there is no field to name and
// the file name has to do.
INSTANTIATE_TEST_SUITE_P(
    Files, CameraRigDataTest,
    testing::Values(
        BadFile{"StillNoise",
                R"({"camera": {"nearClip": 0.3, "farClip": 400}, "noise": {"positionAmplitude": 0.1,
                   "rotationAmplitude": 0.5, "frequency": 0, "seed": 1}, "ground": {"margin": 1, "thickness": 0.2},
                   "grass": {"laneClearance": 6, "edgeBand": 1, "groupRadius": 1, "bladeHeight": 0.4,
                   "bladeWidth": 0.1, "material": "grass"}})",
                "noise.frequency"},
        BadFile{"MisspeltKey", R"({"camera": {"nearClip": 0.3, "farclip": 400}})", "farclip"},
        BadFile{"NotJson", "{", "camera.json"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
