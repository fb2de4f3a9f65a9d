/*
 * Checks components that affect only how the scene looks: health bar panels that turn toward the
 * main camera or hide behind scenery, and grass tufts given random sizes and headings. The panel
 * tests move objects, step frames and read back the rotation, and also check when the components
 * go idle. The grass test builds its group in one go from a fixed seed and reads the result
 * without stepping.
 */
#include <cmath>
#include <vector>

#include "engine/core/Presentation.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/camera/FindCamera.h"
#include "game/camera/GrassRandomizer.h"
#include "game/camera/HiddenBehindScenery.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SceneDressingTest : public testing_support::EngineFixture {};

TEST_F(SceneDressingTest, PanelFacesTheCameraUprightWithoutYaw) {
  GameObject& camObject = scene().CreateGameObject("cam");
  camObject.AddComponent<Camera>().isMainCamera = true;
  camObject.transform().setPosition({0, 15, -17});
  GameObject& panel = scene().CreateGameObject("healthBar");
  panel.AddComponent<game::FindCamera>();
  struct Case {
    Vector3 at;
  };
  for (Case c : {Case{{3, 1, 10}}, Case{{-5, 2, 40}}, Case{{0, 0, -12}}}) {
    panel.transform().setPosition(c.at);
    Step();
    // The panel's front (its -z side) points at the camera within the panel's yz plane.
    Vector3 toCamera = Vector3(0, 15, -17) - c.at;
    // Dropping x leaves only the tilt. For the panel at (3, 1, 10) the direction (-3, 14, -27)
    // becomes (0, 14, -27), so a panel off to the side is not expected to turn sideways.
    toCamera.x = 0.0f;
    const Vector3 front = -panel.transform().forward();
    EXPECT_LT(Distance(front, Normalized(toCamera)), 1e-4f) << c.at.z;
    EXPECT_NEAR(panel.transform().right().x, 1.0f, 1e-5f);  // no yaw, no roll
  }
  // Once the camera is gone the panel keeps its last facing and asks for no more frames.
  const Quaternion facing = panel.transform().rotation();
  scene().Destroy(camObject);
  Step(2);
  EXPECT_TRUE(panel.GetComponent<game::FindCamera>()->idle());
  EXPECT_EQ(panel.transform().rotation(), facing);
}

// Nobody watching: which way a panel faces and what hides it only show, so it leaves both alone.
TEST_F(SceneDressingTest, UnseenAPanelNeitherTurnsNorLooksForWhatHidesIt) {
  // Declared before the objects are created, so the components are added and stepped with nobody
  // watching.
  const Presentation::Scope unseen(false);
  GameObject& camObject = scene().CreateGameObject("cam");
  camObject.AddComponent<Camera>().isMainCamera = true;
  camObject.transform().setPosition({0, 15, -17});
  GameObject& panel = scene().CreateGameObject("healthBar");
  panel.transform().setPosition({3, 1, 10});
  const Quaternion facing = panel.transform().rotation();
  panel.AddComponent<game::FindCamera>();
  panel.AddComponent<game::HiddenBehindScenery>();
  Step(2);
  EXPECT_TRUE(panel.GetComponent<game::FindCamera>()->idle());
  EXPECT_TRUE(panel.GetComponent<game::HiddenBehindScenery>()->idle()) << "looks for what hides it";
  EXPECT_EQ(panel.transform().rotation(), facing);
}

// Builds a group of 40 tufts and returns their angles, appending their sizes to `scales`, which
// the caller passes in empty. Seeding first makes the outcome repeatable. The tufts and the size
// range are in place before EndBuild, and the tufts are already dressed when it returns.
std::vector<Vector3> DressedTufts(uint64_t seed, float lo, float hi, std::vector<Vector3>* scales) {
  Random::InitState(seed);
  Scene& s = *SceneManager::activeScene();
  s.BeginBuild();
  GameObject& group = s.CreateGameObject("grass");
  for (int i = 0; i < 40; ++i) s.CreateGameObject("tuft", &group.transform());
  auto& g = group.AddComponent<game::GrassRandomizer>();
  g.min_Value = lo;
  g.max_Value = hi;
  s.EndBuild();
  std::vector<Vector3> eulers;
  for (Transform* t : group.transform().children()) {
    eulers.push_back(t->localEulerAngles());
    scales->push_back(t->localScale());
  }
  return eulers;
}

TEST_F(SceneDressingTest, GrassTuftsGetUniformSizesInRangeAndWholeDegreeHeadings) {
  std::vector<Vector3> scales, again;
  const std::vector<Vector3> eulers = DressedTufts(11, 0.6f, 1.4f, &scales);
  // Both start outside the allowed range of 0.6 to 1.4, so the first tuft replaces them.
  float smallest = 10.0f, largest = 0.0f;
  for (size_t i = 0; i < scales.size(); ++i) {
    EXPECT_EQ(scales[i].x, scales[i].y);
    EXPECT_EQ(scales[i].x, scales[i].z);
    EXPECT_GE(scales[i].x, 0.6f - 1e-6f);
    EXPECT_LE(scales[i].x, 1.4f + 1e-6f);
    smallest = std::min(smallest, scales[i].x);
    largest = std::max(largest, scales[i].x);
    EXPECT_NEAR(eulers[i].x, 0.0f, 1e-3f);
    EXPECT_NEAR(eulers[i].z, 0.0f, 1e-3f);
    // Whole degrees (360 reads back as 0).
    EXPECT_NEAR(eulers[i].y, std::round(eulers[i].y), 2e-3f) << eulers[i].y;
  }
  // The range is 0.8 wide; a spread above 0.3 over 40 tufts shows that the sizes really vary.
  EXPECT_GT(largest - smallest, 0.3f);
  // The same seed dresses the field the same way.
  EXPECT_EQ(DressedTufts(11, 0.6f, 1.4f, &again), eulers);
  // `again` was filled by the call just above, which dressed a second group in the same scene
  // after reseeding.
  EXPECT_EQ(again, scales);
}

}  // namespace
