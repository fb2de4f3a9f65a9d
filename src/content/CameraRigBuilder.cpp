/*
 * Builds what the player sees a battle through, and the ground and grass around it. Values come
 * from two places: the battlefield's layout gives positions, bounds and colours, while camera.json
 * gives the settings shared by the battlefields. The panning component moves the rig, the virtual
 * camera follows the rig, and the pointer's ray finds the ground collider through a layer that
 * both sides take from one constant.
 */
#include "content/CameraRigBuilder.h"

#include <cmath>
#include <cstdint>

#include "content/SceneAssets.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraPanning.h"
#include "game/camera/CameraShake.h"
#include "game/camera/GrassRandomizer.h"

namespace content {

namespace {

// Used both for the collider's layer and for the panning's ray mask. If the two differed, the
// pointer's ray would miss the ground. It must stay within 0 to 31 to fit the mask.
constexpr int kGroundLayer = 12;

// LoadSettings assigns each of these from the file, so changing an initial value here does not
// change the scene.
struct RigSettings {
  float nearClip = 0.3f, farClip = 400.0f;
  float noisePosition = 0.12f, noiseRotation = 0.5f, noiseFrequency = 9.0f;
  uint32_t noiseSeed = 7;
  float groundMargin = 40.0f, groundThickness = 0.2f;
  float laneClearance = 6.3f, edgeBand = 1.0f, groupRadius = 1.2f;
  float bladeHeight = 0.45f, bladeWidth = 0.08f;
  std::string grassMaterial = "grass";
};
RigSettings LoadSettings(const std::string& path) {
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  root.AllowOnly({"camera", "noise", "ground", "grass"});
  RigSettings s;
  const engine::JsonField cam = root["camera"];
  cam.AllowOnly({"nearClip", "farClip"});
  s.nearClip = cam["nearClip"].NumberIn(0.01f, 100.0f);
  s.farClip = cam["farClip"].NumberIn(0.1f, 100000.0f);
  // Equal planes are refused as well, since a view volume without depth cannot be projected.
  if (s.farClip <= s.nearClip) cam["farClip"].Fail("expected farClip beyond nearClip");
  const engine::JsonField noise = root["noise"];
  noise.AllowOnly({"positionAmplitude", "rotationAmplitude", "frequency", "seed"});
  s.noisePosition = noise["positionAmplitude"].NumberIn(0.0f, 10.0f);
  s.noiseRotation = noise["rotationAmplitude"].NumberIn(0.0f, 90.0f);
  s.noiseFrequency = noise["frequency"].NumberIn(0.01f, 1000.0f);
  // Read as a signed number first so that a negative one can be refused; a direct cast would turn
  // -1 into 4294967295.
  int seed = noise["seed"].Integer();
  if (seed < 0) noise["seed"].Fail("expected a seed of 0 or more");
  s.noiseSeed = static_cast<uint32_t>(seed);
  const engine::JsonField ground = root["ground"];
  ground.AllowOnly({"margin", "thickness"});
  s.groundMargin = ground["margin"].NumberIn(0.0f, 1000.0f);
  s.groundThickness = ground["thickness"].NumberIn(0.01f, 100.0f);
  const engine::JsonField grass = root["grass"];
  grass.AllowOnly({"laneClearance", "edgeBand", "groupRadius", "bladeHeight", "bladeWidth", "material"});
  s.laneClearance = grass["laneClearance"].NumberIn(0.0f, 100.0f);
  s.edgeBand = grass["edgeBand"].NumberIn(0.0f, 100.0f);
  s.groupRadius = grass["groupRadius"].NumberIn(0.0f, 20.0f);
  s.bladeHeight = grass["bladeHeight"].NumberIn(0.01f, 10.0f);
  s.bladeWidth = grass["bladeWidth"].NumberIn(0.001f, 10.0f);
  s.grassMaterial = grass["material"].String();
  return s;
}

// Scene dressing is placed from the layout's own seed with a small hash, so it never draws
// from the game's random sequence (that belongs to play) and looks the same every run.
float Scatter(uint32_t seed, uint32_t n) {
  // The products wrap around at 32 bits, which is well defined for unsigned types. Changing a
  // constant or a shift moves the grass of all battlefields.
  uint32_t h = seed * 0x9e3779b9u ^ (n + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // Dropping 8 bits leaves 24, which a float holds exactly. The largest result is 16777215 /
  // 16777216, so 1 itself is never returned.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);  // 0 .. 1
}

void BuildGround(engine::Scene& scene, const BattlefieldLayout& layout, const RigSettings& s) {
  engine::GameObject& ground = scene.CreateGameObject("GroundPlane");
  ground.setLayer(kGroundLayer);
  const float length = layout.end - layout.start;
  // The box is centred half its thickness down, which puts its top face at y = 0: with a thickness
  // of 0.2 the centre lies at -0.1.
  ground.transform().setPosition(
      engine::Vector3(0.0f, -s.groundThickness * 0.5f, (layout.start + layout.end) * 0.5f));
  auto& box = ground.AddComponent<engine::BoxCollider>();
  // The margin counts on both sides. A field 16 wide and 84 long with a margin of 40 gives a box
  // of 96 by 164.
  box.setSize(engine::Vector3(layout.width + 2.0f * s.groundMargin, s.groundThickness,
                              length + 2.0f * s.groundMargin));
  // The plane is only there for the pointer's ray: nothing collides with it.
  for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kGroundLayer, layer);
}

// Places groups of tufts along both edges of the field. Positions depend only on the layout, the
// settings and the seed, so the same input gives the same grass.
void BuildGrass(engine::Scene& scene, const BattlefieldLayout& layout, const RigSettings& s,
                const std::string& dataDir) {
  const BattlefieldLayout::Grass& g = layout.grass;
  // Leaves before the material and the holder are made, so a field without grass adds nothing to
  // the scene.
  if (g.groups == 0 || g.tuftsPerGroup == 0) return;
  // The battlefield's own grass colour when the scene keeps materials of its own.
  const engine::Material* material = nullptr;
  // BuildBattleScene creates its SceneAssets before it calls BuildCameraRig; in the other order
  // this search would miss it and the grass would take the library's material.
  if (auto* assets = scene.FindObjectOfType<SceneAssets>())
    material = &assets->AddMaterial({"field_grass", layout.look.grass});
  else
    material = engine::MaterialLibrary::Load(dataDir + "/materials.json")->Get(s.grassMaterial);
  engine::GameObject& holder = scene.CreateGameObject("Grass");
  const float length = layout.end - layout.start;
  // One counter runs through all the draws, so no two share a number. A group uses 2 plus 2 per
  // tuft, 18 for eight tufts; an extra draw inside the loops shifts everything placed after it.
  uint32_t n = 0;
  for (int i = 0; i < g.groups; ++i) {
    // Alternate edges, spread evenly along the field, jittered, every tuft clear of the lanes.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // The group radius is added so that the innermost tuft still keeps the clearance. With 6.3,
    // 1.2 and a band of 1, centres lie 7.5 to 8.5 out and tufts no nearer than 6.3.
    const float x = side * (s.laneClearance + s.groupRadius + s.edgeBand * Scatter(g.seed, n++));
    // Each group stays in its own slice of the field. For a start of -16, a length of 84 and ten
    // groups, group 3 lands between z = 9.2 and 17.6.
    const float z =
        layout.start + length * (static_cast<float>(i) + Scatter(g.seed, n++)) / static_cast<float>(g.groups);
    engine::GameObject& group = scene.CreateGameObject("GrassGroup", &holder.transform());
    group.transform().setLocalPosition(engine::Vector3(x, 0.0f, z));
    for (int t = 0; t < g.tuftsPerGroup; ++t) {
      engine::GameObject& tuft = scene.CreateGameObject("Tuft", &group.transform());
      const float a = 2.0f * engine::Mathf::PI * Scatter(g.seed, n++);
      // The radius is drawn evenly, not by area, so tufts gather towards the middle of the group.
      const float r = s.groupRadius * Scatter(g.seed, n++);
      tuft.transform().setLocalPosition(engine::Vector3(r * std::cos(a), 0.0f, r * std::sin(a)));
      // Two crossed blades; the group's randomizer sizes and turns the tuft.
      for (int b = 0; b < 2; ++b) {
        engine::GameObject& blade = scene.CreateGameObject("Blade", &tuft.transform());
        // Half the blade's height up, so that its foot and not its middle rests on the ground.
        blade.transform().setLocalPosition(engine::Vector3(0.0f, s.bladeHeight * 0.5f, 0.0f));
        blade.transform().setLocalEulerAngles(engine::Vector3(0.0f, b == 0 ? 45.0f : -45.0f, 0.0f));
        blade.transform().setLocalScale(engine::Vector3(s.bladeWidth * 4.0f, s.bladeHeight, s.bladeWidth));
        auto& mesh = blade.AddComponent<engine::MeshRenderer>();
        mesh.mesh = engine::PrimitiveMesh::Cube;
        mesh.material = material;
        mesh.castShadows = false;
      }
    }
    auto& randomizer = group.AddComponent<game::GrassRandomizer>();
    randomizer.min_Value = g.minScale;
    randomizer.max_Value = g.maxScale;
  }
}

}  // namespace

// Runs the loader that BuildCameraRig uses and drops the result, so both accept and refuse the
// same files.
void CheckCameraSettings(const std::string& dataDir) { (void)LoadSettings(dataDir + "/camera.json"); }

engine::GameObject& BuildCameraRig(engine::Scene& scene, const BattlefieldLayout& layout,
                                   const std::string& dataDir) {
  // Read before the first object is created, so a bad camera.json stops the build with nothing
  // added to the scene.
  const RigSettings s = LoadSettings(dataDir + "/camera.json");
  const BattlefieldLayout::Camera& c = layout.camera;
  scene.BeginBuild();

  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMainCamera = true;
  camera.fieldOfView = c.fieldOfView;
  camera.nearClipPlane = s.nearClip;
  camera.farClipPlane = s.farClip;
  camera.backgroundColor = layout.look.sky;

  engine::GameObject& rig = scene.CreateGameObject("CameraRig");
  rig.transform().setPosition(engine::Vector3(0.0f, 0.0f, c.restZ));
  auto& panning = rig.AddComponent<game::CameraPanning>();
  // The z bounds sit in the last two components, upper before lower; the first two stay 0.
  panning.CurrentRange = engine::Vector4(0.0f, 0.0f, c.upperZ, c.lowerZ);
  panning.firstPose = engine::Vector3(0.0f, 0.0f, c.restZ);  // where the fly-in ends
  panning.cam = &camera;
  panning.camPos = &rig;
  // A bit mask, not a layer number: layer 12 becomes 4096.
  panning.planeLayer = 1 << kGroundLayer;

  // Follows the rig rigidly: panning relies on the view moving exactly with it.
  engine::GameObject& vcamObject = scene.CreateGameObject("BattleVirtualCamera");
  vcamObject.transform().setEulerAngles(engine::Vector3(c.pitch, 0.0f, 0.0f));
  auto& vcam = vcamObject.AddComponent<engine::VirtualCamera>();
  vcam.follow = &rig;
  // Above the rig and behind it, towards the player's end. A height of 15 and a back of 10 give
  // (0, 15, -10).
  vcam.followOffset = engine::Vector3(0.0f, c.height, -c.back);
  vcam.followDamping = 0.0f;
  vcam.noisePositionAmplitude = s.noisePosition;
  vcam.noiseRotationAmplitude = s.noiseRotation;
  vcam.noiseFrequency = s.noiseFrequency;
  vcam.noiseSeed = s.noiseSeed;
  vcam.noiseAmplitudeGain = 0.0f;  // still until something shakes it
  vcamObject.AddComponent<game::CameraShake>();
  // Until the first LateUpdate places it, the camera already looks where the rig will.
  cameraObject.transform().SetPositionAndRotation(rig.transform().position() + vcam.followOffset,
                                                  vcamObject.transform().rotation());

  BuildGround(scene, layout, s);
  BuildGrass(scene, layout, s, dataDir);

  scene.EndBuild();
  return rig;
}

}  // namespace content
