/*
 * Turns skills.json into templates that build the skill strikes on demand. Loading reads the
 * layers, the shared bomb, the marker material and the explosion sound first, then walks the
 * skills and checks their fields, so bad data fails here and not in battle. Each skill's build
 * function captures its values together with shared handles to the bomb, its own explosion and the
 * material library. Materials are passed as bare pointers into that library, so a template must
 * hold the library for as long as it can be instantiated.
 */
#include "content/SkillTemplates.h"

#include <fmt/format.h>

#include <memory>

#include "content/ClipCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AutoDestroyWhenDone.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/BombControl.h"
#include "game/persistence/SaveLoadManager.h"

namespace content {

namespace {

constexpr int kSkillCount = 5;

// The range matches the 32 bits of a layer mask, since the player and enemy layers are later used
// as shift counts.
int Layer(const engine::JsonField& f) {
  const int v = f.Integer();
  if (v < 0 || v > 31) f.Fail("expected a layer from 0 to 31");
  return v;
}

// The result points into the library and does not own the material, so whoever stores it must also
// keep the library alive.
const engine::Material* MaterialOf(const engine::JsonField& f, const engine::MaterialLibrary& library) {
  const engine::Material* m = library.Find(f.String());
  if (!m) f.Fail("expected a material of materials.json");
  return m;
}

// Explosion settings of one skill. The loader overwrites every default here, and volume means
// loudness, not the trigger sphere that has the same name in the builder below.
struct Explosion {
  float radius = 2.0f, lifetime = 1.0f, volume = 1.0f;
  int particles = 40;
  const engine::Material* material = nullptr;
};

// The build function copies the settings and holds the library, which keeps e.material valid even
// after the loader has returned.
engine::Template ExplosionTemplate(const std::string& name, const Explosion& e, int layer,
                                   std::shared_ptr<const engine::MaterialLibrary> library,
                                   std::shared_ptr<const engine::AudioClip> sound) {
  engine::Template t;
  t.name = name + " explosion";
  t.build = [e, layer, library, sound](engine::GameObject& go) {
    go.setLayer(layer);
    auto& volume = go.AddComponent<engine::SphereCollider>();
    volume.setIsTrigger(true);
    volume.setRadius(e.radius);
    auto& fx = go.AddComponent<engine::ParticleSystem>();
    // The two parts add up to the configured lifetime: 1.0 gives 0.25 of emission and 0.75 of
    // particle life. Change them together to keep that total.
    fx.duration = e.lifetime * 0.25f;
    fx.startLifetime = e.lifetime * 0.75f;
    fx.burstCount = e.particles;
    fx.emissionRate = 0.0f;
    // Speed grows with the radius so the burst roughly fills the blast. With radius 2 and lifetime
    // 1, particles start within 0.6 of the centre and fly at 3 for 0.75, which is another 2.25.
    fx.startSpeed = e.radius * 1.5f;
    fx.startSize = 0.35f;
    fx.shapeRadius = e.radius * 0.3f;
    fx.material = e.material;
    // The seed depends on nothing but the count and the layer, so it is the same for each
    // explosion of a skill; 40 particles on layer 9 give 1249.
    fx.seed = static_cast<uint32_t>(e.particles * 31 + layer);
    auto& bang = go.AddComponent<engine::AudioSource>();
    bang.setClip(sound);
    // The player's sound setting is read when the explosion is built, not when the file is loaded,
    // so a changed setting applies to the next blast.
    bang.setVolume(e.volume * game::SaveLoadManager::getSoundVolume());
    bang.playOnAwake = true;
    // The effect removes itself once its particles are done, attached or detached.
    go.AddComponent<engine::AutoDestroyWhenDone>();
  };
  return t;
}

}  // namespace

// The scene argument is ignored, because templates receive their scene through the object they are
// built on.
SkillTemplates BuildSkillTemplates(engine::Scene&, const std::string& dataDir) {
  return LoadSkillTemplates(dataDir);
}

// Reads and checks everything before returning, so a failure throws and the caller gets no partly
// filled result.
SkillTemplates LoadSkillTemplates(const std::string& dataDir) {
  const std::string path = dataDir + "/skills.json";
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  root.AllowOnly({"layers", "bomb", "marker", "skills"});
  std::shared_ptr<const engine::MaterialLibrary> library =
      engine::MaterialLibrary::Load(dataDir + "/materials.json");
  std::shared_ptr<const engine::AudioClip> sound;
  try {
    sound = CachedClip(dataDir + "/audio/explosion.wav");
  } catch (const engine::AudioClipError& e) {
    // Translated so that callers have one error type to catch for bad data, whether it is in the
    // JSON or in the sound.
    throw engine::DataError(e.what());
  }

  const engine::JsonField layers = root["layers"];
  layers.AllowOnly({"player", "enemy", "explosion", "bomb"});
  const int playerLayer = Layer(layers["player"]);
  const int enemyLayer = Layer(layers["enemy"]);
  const int explosionLayer = Layer(layers["explosion"]);
  // Bombs keep to a layer of their own, which the fallen do not touch: a bomb goes off on the
  // ground, a soldier, a trench or a blast, never on a heap of fallen parts.
  const int bombLayer = Layer(layers["bomb"]);
  // Sharing a layer would give bombs the collision rules of that layer, so equality with any of
  // the other three, or with the default 0, is refused.
  if (bombLayer == playerLayer || bombLayer == enemyLayer || bombLayer == explosionLayer || bombLayer == 0)
    layers["bomb"].Fail("expected a layer of its own, not 0 or another of these");

  const engine::JsonField bombField = root["bomb"];
  bombField.AllowOnly({"radius", "mass", "material", "groundHeight"});
  const float bombRadius = bombField["radius"].NumberIn(0.01f, 20.0f);
  const float bombMass = bombField["mass"].NumberIn(0.001f, 10000.0f);
  const engine::Material* bombMaterial = MaterialOf(bombField["material"], *library);
  const float groundHeight = bombField["groundHeight"].NumberIn(-100.0f, 100.0f);
  // Shared, so that all the skills point at one bomb template, which lives as long as any of them.
  auto bomb = std::make_shared<engine::Template>();
  bomb->name = "Bomb";
  bomb->build = [bombRadius, bombMass, bombMaterial, groundHeight, bombLayer,
                 library](engine::GameObject& go) {
    (void)library;  // holds the material the mesh points at
    go.setLayer(bombLayer);
    // The unit sphere has a diameter of 1, so the scale is the diameter: radius 0.25 gives 0.5.
    go.transform().setLocalScale(engine::Vector3(bombRadius * 2.0f));
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.setMass(bombMass);
    go.AddComponent<engine::SphereCollider>();  // radius 0.5 of the unit mesh, scaled with it
    go.AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveMesh::Sphere;
    go.GetComponent<engine::MeshRenderer>()->material = bombMaterial;
    go.AddComponent<game::BombControl>().groundHeight = groundHeight;
  };

  const engine::JsonField marker = root["marker"];
  marker.AllowOnly({"material"});
  const engine::Material* markerMaterial = MaterialOf(marker["material"], *library);

  const engine::JsonField skills = root["skills"];
  // An exact count is required because a skill's position in the array is its index.
  if (skills.Size() != kSkillCount)
    skills.Fail(fmt::format("expected {} skills, one per skill index", kSkillCount));
  SkillTemplates out;
  for (int i = 0; i < kSkillCount; ++i) {
    const engine::JsonField s = skills.At(static_cast<size_t>(i));
    s.AllowOnly({"name", "bombCount", "drop", "area", "damage", "explosion"});
    const std::string name = s["name"].String();
    const int count = s["bombCount"].Integer();
    if (count < 1 || count > 30) s["bombCount"].Fail("expected 1 to 30 bombs");
    const std::string drop = s["drop"].String();
    if (drop != "centre" && drop != "spread") s["drop"].Fail("expected \"centre\" or \"spread\"");
    const engine::Vector2 area = s["area"].Vec2();
    // Written as a negated "all in range" test so that a NaN, which fails every comparison, is
    // refused too.
    if (!(area.x >= 0.0f && area.y >= 0.0f && area.x <= 200.0f && area.y <= 200.0f))
      s["area"].Fail("expected a width and depth from 0 to 200");
    const float damage = s["damage"].NumberIn(0.0f, 100000.0f);

    const engine::JsonField ex = s["explosion"];
    ex.AllowOnly({"radius", "lifetime", "particles", "material", "volume"});
    Explosion e;
    e.radius = ex["radius"].NumberIn(0.01f, 100.0f);
    e.lifetime = ex["lifetime"].NumberIn(0.01f, 60.0f);
    e.particles = ex["particles"].Integer();
    if (e.particles < 1 || e.particles > 500) ex["particles"].Fail("expected 1 to 500 particles");
    e.material = MaterialOf(ex["material"], *library);
    e.volume = ex["volume"].Number();
    if (e.volume < 0.0f || e.volume > 1.0f) ex["volume"].Fail("expected a volume from 0 to 1");
    auto explosion =
        std::make_shared<const engine::Template>(ExplosionTemplate(name, e, explosionLayer, library, sound));

    engine::Template t;
    t.name = name;
    const bool centre = drop == "centre";
    // A [=] lambda captures just the locals its body uses, so the library statement at the end is
    // what makes it hold the library. Removing it would leave the material pointers without an
    // owner.
    t.build = [=](engine::GameObject& go) {
      // The explosions' trigger volumes join this body, so their touches reach the skill.
      auto& body = go.AddComponent<engine::Rigidbody>();
      body.setIsKinematic(true);
      body.setUseGravity(false);
      auto& skill = go.AddComponent<game::BombBehaviour>();
      skill.BombExplosionTemplate = explosion;
      skill.BombTemplate = bomb;
      // These are bit masks, not layer numbers: layer 8 becomes 256. Both sides are filled in here
      // whichever side later uses the skill.
      skill.PlayerLayer = 1 << playerLayer;
      skill.EnemyLayer = 1 << enemyLayer;
      skill.bombDamage = damage;
      skill.bombIndex = i;
      skill.spawnCount = count;
      skill.centerSpawn = centre;
      skill.squareSize = area;
      // This must stay the first child made under the root, as users of the template find the
      // marker by that position. The small lift keeps it from lying in the same plane as ground at
      // the root's height.
      engine::GameObject& mark = go.scene().CreateGameObject("Area", &go.transform());
      mark.transform().setLocalPosition(engine::Vector3(0.0f, 0.05f, 0.0f));
      // The plane mesh is 10 x 10; a centre drop shows a ring the size of its blast.
      const engine::Vector2 shown = centre ? engine::Vector2(e.radius * 2.0f) : area;
      // A centre drop with blast radius 3 is shown 6 x 6, a scale of 0.6; a spread area of 20 x 8
      // gives 2.0 by 0.8.
      mark.transform().setLocalScale(engine::Vector3(shown.x / 10.0f, 1.0f, shown.y / 10.0f));
      auto& mesh = mark.AddComponent<engine::MeshRenderer>();
      mesh.mesh = engine::PrimitiveMesh::Plane;
      mesh.material = markerMaterial;
      mesh.castShadows = false;
      (void)library;  // holds the materials the meshes point at
    };
    // Both lists grow together, so one index gives a skill and its name.
    out.skills.push_back(std::move(t));
    out.names.push_back(name);
  }
  return out;
}

}  // namespace content
