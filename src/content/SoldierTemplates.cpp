/*
 * Turns soldiers.json into checked settings and from them makes the two soldier templates and the
 * battle's spawner. BuildSpawner calls BuildSoldierTemplates, which loads the settings, applies
 * the layer collision rules, loads the materials and the animator, and packs everything into
 * SoldierModelParts. Each side's template holds its own shared copy of those parts and hands it to
 * BuildSoldierModel when it is instantiated, so nothing here builds a soldier straight away. Bad
 * data stops the load through JsonField::Fail, before any layer rule is changed.
 */
#include "content/SoldierTemplates.h"

#include <fmt/format.h>

#include "content/BattlefieldLayout.h"
#include "content/SkillTemplates.h"
#include "content/SoldierModel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/AutoDestroyWhenDone.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/SpawnerAnimatorController.h"

namespace content {
namespace {

using engine::GameObject;
using engine::JsonField;
using engine::Vector3;

// The kinds list must have exactly this length, so a soldier index from 0 to 4 has an entry in any
// settings that loaded.
constexpr int kKinds = 5;
// Layers are used as bit positions in 32-bit masks, so the range check also keeps the shift by
// groundLayer in LoadSoldierSettings defined.
int Layer(const JsonField& f) {
  int v = f.Integer();
  if (v < 0 || v > 31) f.Fail("expected a layer from 0 to 31");
  return v;
}

Vector3 SizeVec(const JsonField& f, float maximum) {
  Vector3 v = f.Vec3();
  // Written as a negated "all in range" test so that a NaN, which fails every comparison, is
  // rejected too.
  if (!(v.x >= 0.05f && v.y >= 0.05f && v.z >= 0.05f && v.x <= maximum && v.y <= maximum && v.z <= maximum))
    f.Fail(fmt::format("expected three numbers from 0.05 to {}", maximum));
  return v;
}

// Collects the allowed names while it searches, so the error can list them. Nothing follows the
// final Fail because Fail does not return.
std::string OneOf(const JsonField& f, std::initializer_list<const char*> names) {
  std::string s = f.String();
  std::string list;
  for (const char* n : names) {
    if (s == n) return s;
    list += list.empty() ? "" : ", ";
    list += n;
  }
  f.Fail("expected one of " + list);
}

}  // namespace

SoldierSettings LoadSoldierSettings(const std::string& path) {
  const nlohmann::json doc = JsonField::ReadFile(path);
  const JsonField root(doc, path);
  root.AllowOnly({"speed", "jumpCurveTimes", "bodySize", "partMass", "partAngularDrag", "layers", "sides",
                  "materials", "kinds"});
  SoldierSettings s;
  // The defaults already hold three times; without clearing, the three pushed below would make
  // six.
  s.jumpCurveTimes.clear();
  s.speed = root["speed"].NumberIn(0.1f, 100.0f);
  if (root["jumpCurveTimes"].Size() != 3) root["jumpCurveTimes"].Fail("expected three key times");
  for (size_t i = 0; i < 3; ++i) s.jumpCurveTimes.push_back(root["jumpCurveTimes"].At(i).NumberIn(0.0f, 10.0f));
  // Strictly rising: 0, 0.5, 1 passes, while 0, 0.5, 0.5 is refused, so no two keys share a time.
  if (!(s.jumpCurveTimes[0] < s.jumpCurveTimes[1] && s.jumpCurveTimes[1] < s.jumpCurveTimes[2]))
    root["jumpCurveTimes"].Fail("expected rising key times");
  s.bodySize = SizeVec(root["bodySize"], 20.0f);
  s.partMass = root["partMass"].NumberIn(0.1f, 1000.0f);
  s.partAngularDrag = root["partAngularDrag"].NumberIn(0.0f, 1.0f);
  const JsonField layers = root["layers"];
  layers.AllowOnly({"player", "enemy", "playerTower", "enemyTower", "ragdoll", "ground"});
  s.playerLayer = Layer(layers["player"]);
  s.enemyLayer = Layer(layers["enemy"]);
  if (s.enemyLayer != 9) layers["enemy"].Fail("expected 9: the soldiers read layer 9 as the enemy side");
  if (s.playerLayer == s.enemyLayer) layers["player"].Fail("expected a layer other than the enemy's");
  s.playerTowerLayer = Layer(layers["playerTower"]);
  s.enemyTowerLayer = Layer(layers["enemyTower"]);
  s.ragdollLayer = Layer(layers["ragdoll"]);
  s.groundLayer = Layer(layers["ground"]);
  // The floor lies under every tap and every health bar's line of sight.
  if ((engine::Physics::DefaultRaycastLayers >> s.groundLayer) & 1)
    layers["ground"].Fail("expected a layer default rays skip (2): the floor must not catch taps");
  if (s.groundLayer == s.ragdollLayer) layers["ground"].Fail("expected a layer other than the ragdoll's");
  const JsonField sides = root["sides"];
  sides.AllowOnly({"player", "enemy"});
  // The pairs hold pointers to the two sides, so the loop writes straight into the settings being
  // built.
  for (auto [key, side] : {std::pair{"player", &s.player}, std::pair{"enemy", &s.enemy}}) {
    const JsonField f = sides[key];
    f.AllowOnly({"body", "skin", "shoulderBoards"});
    side->body = f["body"].String();
    side->skin = f["skin"].String();
    // The one optional field of a side: when it is absent the name stays empty, which means no
    // boards.
    side->shoulderBoards = f.String("shoulderBoards", "");
  }
  const JsonField m = root["materials"];
  m.AllowOnly(
      {"dead", "poison", "hit", "gun", "healthFill", "healthBack", "muzzle", "spark", "blood", "flame"});
  s.dead = m["dead"].String();
  s.poison = m["poison"].String();
  s.hit = m["hit"].String();
  s.gun = m["gun"].String();
  s.healthFill = m["healthFill"].String();
  s.healthBack = m["healthBack"].String();
  s.muzzle = m["muzzle"].String();
  s.spark = m["spark"].String();
  s.blood = m["blood"].String();
  s.flame = m["flame"].String();
  const JsonField kinds = root["kinds"];
  if (kinds.Size() != kKinds) kinds.Fail("expected five kinds, one per soldier index");
  for (size_t i = 0; i < kinds.Size(); ++i) {
    const JsonField k = kinds.At(i);
    k.AllowOnly({"name", "damage", "defence", "health", "attack", "range", "skin", "skinShape", "gun"});
    SoldierSettings::Kind kind;
    kind.name = k["name"].String();
    kind.damage = k["damage"].NumberIn(0.0f, 100000.0f);
    kind.defence = k["defence"].NumberIn(0.0f, 100000.0f);
    kind.health = k["health"].NumberIn(0.1f, 1000000.0f);
    kind.attack = k["attack"].NumberIn(0.0f, 3600.0f);
    kind.range = SizeVec(k["range"], 500.0f);
    kind.skin = k["skin"].String();
    kind.skinShape = OneOf(k["skinShape"], {"helmet", "vest", "cap", "hood", "tank"});
    kind.gun = OneOf(k["gun"], {"rifle", "shotgun", "pistol", "longrifle", "flamer"});
    s.kinds.push_back(std::move(kind));
  }
  return s;
}

// Changes the collision table of the whole physics system, not of one scene. It relies on the
// checks in LoadSoldierSettings, above all that ground and ragdoll are different layers.
void ApplySoldierLayerRules(const SoldierSettings& s) {
  using engine::Physics;
  // Soldier roots are kinematic: contacts between them would only cost time.
  Physics::IgnoreLayerCollision(s.playerLayer, s.playerLayer);
  Physics::IgnoreLayerCollision(s.enemyLayer, s.enemyLayer);
  Physics::IgnoreLayerCollision(s.playerLayer, s.enemyLayer);
  // A fallen body's parts touch the floor and the scenery, not one another: they begin
  // overlapping at every joint, and pushing apart would keep the heap from coming to rest.
  // Nothing in play touches them (bombs fall on a layer of their own), so how they lie
  // never changes a battle.
  for (int layer = 0; layer < 32; ++layer) {
    // The two tests together leave the pair of ragdoll and ground colliding. With ragdoll 14 and
    // ground 2, layer 14 keeps 0 and 2 and ignores the rest, itself included, while layer 2 keeps
    // 14 alone.
    if (layer != s.groundLayer && layer != 0)
      Physics::IgnoreLayerCollision(s.ragdollLayer, layer);
    // The floor catches the fallen and nothing else.
    if (layer != s.ragdollLayer) Physics::IgnoreLayerCollision(s.groundLayer, layer);
  }
}

}  // namespace content

namespace content {
namespace {

// Makes a one-shot particle template: no steady emission, one burst of `count`, and room for
// exactly that many. The duration equals the particle lifetime, so the system's run covers its
// particles. The build function keeps a plain pointer to the material, so the library must outlive
// the template; SoldierModelParts holds both together.
std::shared_ptr<const engine::Template> Burst(const char* name, const engine::Material* m,
                                              engine::Vector4 colour, int count, float speed, float size,
                                              float lifetime, float gravity) {
  auto t = std::make_shared<engine::Template>();
  t->name = name;
  t->build = [=](GameObject& root) {
    auto& p = root.AddComponent<engine::ParticleSystem>();
    p.duration = lifetime;
    p.loop = false;
    p.emissionRate = 0.0f;
    p.burstCount = count;
    p.startSpeed = speed;
    p.startSize = size;
    p.startLifetime = lifetime;
    p.startColor = colour;
    p.gravityModifier = gravity;
    p.shapeRadius = 0.05f;
    p.maxParticles = count;
    p.material = m;
    root.AddComponent<engine::AutoDestroyWhenDone>();
  };
  return t;
}

engine::Template SideTemplate(const SoldierModelParts& parts) {
  engine::Template t;
  t.name = parts.player ? "PlayerSoldier" : "EnemySoldier";
  // The enemy's root faces lower z; its model turns relative to that.
  t.rotation = parts.player ? engine::Identity() : engine::Euler(0.0f, 180.0f, 0.0f);
  // A private copy, shared by every instance built from this template. Later changes to the
  // caller's parts do not reach it.
  auto shared = std::make_shared<const SoldierModelParts>(parts);
  t.build = [shared](GameObject& root) { BuildSoldierModel(root, *shared); };
  return t;
}

}  // namespace

// Besides returning the templates, this applies the layer rules, so a scene that gets its soldiers
// from here needs no separate call.
SoldierTemplates BuildSoldierTemplates(const std::string& dataDir) {
  SoldierTemplates out;
  out.settings = LoadSoldierSettings(dataDir + "/soldiers.json");
  ApplySoldierLayerRules(out.settings);
  SoldierModelParts parts;
  parts.settings = out.settings;
  parts.materials = engine::MaterialLibrary::Load(dataDir + "/materials.json");
  parts.animator = engine::AnimatorController::Load(dataDir + "/animators/soldier.json");
  const auto& lib = *parts.materials;
  parts.muzzleFlash = Burst("MuzzleFlash", lib.Get(out.settings.muzzle), {1.0f, 0.85f, 0.4f, 1.0f}, 6, 2.5f,
                            0.08f, 0.12f, 0.0f);
  parts.deathSparks =
      Burst("DeathSparks", lib.Get(out.settings.spark), {1.0f, 0.8f, 0.3f, 1.0f}, 14, 3.0f, 0.1f, 0.5f, 0.5f);
  parts.blood =
      Burst("Blood", lib.Get(out.settings.blood), {0.55f, 0.05f, 0.05f, 1.0f}, 18, 2.0f, 0.09f, 0.7f, 1.0f);
  parts.player = true;
  out.player = SideTemplate(parts);
  // The player template already has its own copy of the parts, so the same struct can be switched
  // to the enemy side and used again.
  parts.player = false;
  out.enemy = SideTemplate(parts);
  return out;
}

GameObject& BuildSpawner(engine::Scene& scene, const BattlefieldLayout& layout, const std::string& dataDir) {
  SoldierTemplates soldiers = BuildSoldierTemplates(dataDir);
  SkillTemplates skills = BuildSkillTemplates(scene, dataDir);
  auto gate = engine::AnimatorController::Load(dataDir + "/animators/gate.json");

  GameObject& root = scene.CreateGameObject("SpawnManager");
  auto& spawner = root.AddComponent<game::SpawnManager>();
  root.AddComponent<game::SpawnerAnimatorController>();
  // The order matters to anyone indexing Bases: the player's base is pushed first, at index 0, and
  // the enemy's second, at index 1.
  for (auto [name, at] :
       {std::pair{"PlayerBase", layout.playerBase}, std::pair{"EnemyBase", layout.enemyBase}}) {
    GameObject& base = scene.CreateGameObject(name, &root.transform());
    base.transform().setPosition(at);
    // Both gates share one loaded controller, but each base has an Animator of its own.
    base.AddComponent<engine::Animator>().setController(gate);
    spawner.Bases.push_back(&base);
  }
  // The soldier parents are created at the top of the scene rather than under the spawner, unlike
  // the bases.
  spawner.PlayerSoldierParent = &scene.CreateGameObject("PlayerSoldiers").transform();
  spawner.EnemySoldierParent = &scene.CreateGameObject("EnemySoldiers").transform();
  spawner.SoldierTemplate = soldiers.player;
  spawner.EnemySoldierTemplate = soldiers.enemy;
  spawner.SkillTemplate = skills.skills;
  return root;
}

}  // namespace content
