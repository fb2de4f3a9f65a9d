/*
 * Builds the two towers of a battlefield from towers.json and the layout. LoadLook checks the data
 * and gathers it in a TowerLook, and BuildTower then runs once per side with that same look. The
 * tower body is scaled to its real size, so what hangs under it goes through Unscale, while the
 * broken pieces and the roof soldier sit beside it under the unscaled parent. The canvases and the
 * flag come from the builders shared with the trenches.
 */
#include "content/TowerBuilder.h"

#include "content/SoldierTemplates.h"
#include "content/TrenchBuilder.h"
#include "engine/core/JsonField.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AutoDestroyWhenDone.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/camera/ButtonController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierType.h"

namespace content {

namespace {

// Fixed here, not read from soldiers.json. They equal the default playerTowerLayer and
// enemyTowerLayer of SoldierSettings, so a change there does not move the towers.
constexpr int kPlayerTowerLayer = 10, kEnemyTowerLayer = 9;

// LoadEffect fills this by position, so the order of the fields must match the order of its return
// list.
struct Effect {
  float duration, lifetime, speed, size;
  engine::Vector4 color;
  int burst;
  float gravity, radius;
};

struct TowerLook {
  engine::Vector3 size{3.2f, 9.0f, 3.2f};
  const engine::Material* player = nullptr;
  const engine::Material* enemy = nullptr;
  const engine::Material* flash = nullptr;
  HoldCanvasLook health, hold;
  FlagLook flag;
  int columns = 3, rows = 3, layers = 3;
  float pieceMass = 0.4f;
  Effect decal{}, dirt{}, explosion{};
  // The soldier on each tower: its kind, and a range box of its own that reaches every
  // attacker where it stops to hit the tower (a kind's own box is made for the open field).
  int guardKind = 0;
  engine::Vector3 guardRange{4.0f, 12.0f, 10.0f};
};

// Fills HoldCanvasLook by position: height, width, barHeight, scale, back, fill. Reordering that
// struct would swap values without a compile error where the types agree.
HoldCanvasLook Bar(const engine::JsonField& c) {
  c.AllowOnly({"height", "width", "barHeight", "scale", "back", "fill"});
  return {c["height"].NumberIn(-100.0f, 100.0f), c["width"].NumberIn(1.0f, 4000.0f),
          c["barHeight"].NumberIn(1.0f, 4000.0f),  c["scale"].NumberIn(0.0001f, 10.0f),
          c["back"].Colour(),                     c["fill"].Colour()};
}

Effect LoadEffect(const engine::JsonField& e) {
  e.AllowOnly({"duration", "lifetime", "speed", "size", "color", "burst", "gravity", "radius"});
  const int burst = e["burst"].IntegerIn(0, 1000);
  return {e["duration"].NumberIn(0.01f, 60.0f),
          e["lifetime"].NumberIn(0.01f, 60.0f),
          e["speed"].NumberIn(-100.0f, 100.0f),
          e["size"].NumberIn(0.001f, 50.0f),
          e["color"].Colour(),
          burst,
          e["gravity"].NumberIn(-100.0f, 100.0f),
          e["radius"].NumberIn(0.0f, 50.0f)};
}

// Reads the whole look in one go and fails at the first bad field, so a returned TowerLook has
// passed every check here.
TowerLook LoadLook(const std::string& dataDir) {
  const std::string file = dataDir + "/towers.json";
  nlohmann::json doc = engine::JsonField::ReadFile(file);
  engine::JsonField root(doc, file);
  root.AllowOnly({"body", "materials", "healthCanvas", "holdCanvas", "flag", "pieces", "effects", "guard"});
  auto materials = engine::MaterialLibrary::Load(dataDir + "/materials.json");
  // Looks a material up by name and reports an unknown name against the field that holds it, so a
  // null pointer never gets into the look.
  auto material = [&](const engine::JsonField& f) {
    const engine::Material* m = materials->Find(f.String());
    if (!m) f.Fail("names no material in materials.json");
    return m;
  };
  TowerLook look;
  engine::JsonField body = root["body"];
  body.AllowOnly({"size"});
  look.size = body["size"].Vec3();
  // The lower bound also protects Inverse, which divides by each axis. The negated form rejects
  // NaN as well.
  if (!(look.size.x >= 0.1f && look.size.y >= 0.1f && look.size.z >= 0.1f && look.size.x <= 100.0f &&
        look.size.y <= 100.0f && look.size.z <= 100.0f))
    body["size"].Fail("expected three numbers from 0.1 to 100");
  engine::JsonField m = root["materials"];
  m.AllowOnly({"player", "enemy", "flash"});
  look.player = material(m["player"]);
  look.enemy = material(m["enemy"]);
  look.flash = material(m["flash"]);
  look.health = Bar(root["healthCanvas"]);
  look.hold = Bar(root["holdCanvas"]);
  engine::JsonField f = root["flag"];
  f.AllowOnly({"height", "material", "pole"});
  look.flag = {f["height"].NumberIn(0.01f, 100.0f), material(f["material"]), material(f["pole"])};
  engine::JsonField p = root["pieces"];
  p.AllowOnly({"columns", "rows", "layers", "mass"});
  // Each piece is a body of its own in the collapse: a few hundred at most.
  look.columns = p["columns"].IntegerIn(1, 10);
  look.rows = p["rows"].IntegerIn(1, 10);
  look.layers = p["layers"].IntegerIn(1, 10);
  // Each count may be as low as 1, but the product may not be small: 3 x 3 x 3 gives 27 and
  // passes, 3 x 3 x 2 gives 18 and fails.
  if (look.columns * look.rows * look.layers < 20)
    p.Fail("must make at least 20 pieces (columns x rows x layers)");
  look.pieceMass = p["mass"].NumberIn(0.001f, 10000.0f);
  engine::JsonField e = root["effects"];
  e.AllowOnly({"decal", "dirt", "explosion"});
  look.decal = LoadEffect(e["decal"]);
  look.dirt = LoadEffect(e["dirt"]);
  look.explosion = LoadEffect(e["explosion"]);
  engine::JsonField g = root["guard"];
  g.AllowOnly({"kind", "range"});
  look.guardKind = g["kind"].IntegerAtLeast(0);
  // Matches the five kinds that LoadSoldierSettings demands, so the guard's index has an entry
  // there.
  if (look.guardKind > 4) g["kind"].Fail("expected a soldier index from 0 to 4");
  look.guardRange = g["range"].Vec3();
  if (!(look.guardRange.x > 0 && look.guardRange.y > 0 && look.guardRange.z > 0))
    g["range"].Fail("must be positive on every axis");
  return look;
}

// A fire-and-forget burst that removes itself once done.
engine::Template EffectTemplate(const std::string& name, const Effect& e) {
  engine::Template t;
  t.name = name;
  // Captures the effect by value because the template is kept by the tower after the TowerLook is
  // gone.
  t.build = [e](engine::GameObject& go) {
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.duration = e.duration;
    ps.startLifetime = e.lifetime;
    ps.startSpeed = e.speed;
    ps.startSize = e.size;
    ps.startColor = e.color;
    ps.emissionRate = 0.0f;
    ps.burstCount = e.burst;
    ps.gravityModifier = e.gravity;
    ps.shapeRadius = e.radius;
    go.AddComponent<engine::AutoDestroyWhenDone>();
  };
  return t;
}

engine::Vector3 Inverse(engine::Vector3 s) { return {1.0f / s.x, 1.0f / s.y, 1.0f / s.z}; }

// Children of the scaled tower body keep their own sizes.
void Unscale(engine::GameObject& child, engine::Vector3 parentScale) {
  // Divides scale and position by the parent's scale so that the parent's own scaling cancels out.
  // With a tower 9 high, a flag placed at y 4.5 is stored at 0.5 and ends up 4.5 above the tower's
  // centre again. Call it once per child, after its position and scale are set, since a second
  // call would divide again.
  child.transform().setLocalScale(child.transform().localScale() * Inverse(parentScale));
  engine::Vector3 p = child.transform().localPosition();
  child.transform().setLocalPosition(p * Inverse(parentScale));
}

// Fills the visible upper half of the tower with a grid of separate bodies. For the default size
// of 3.2 x 9 x 3.2 in 3 layers, the visible height is 4.5, each piece is 1.5 high, and the centres
// lie at 0.75, 2.25 and 3.75 above the base.
engine::GameObject& BuildPieces(engine::Scene& scene, engine::GameObject& parent, const TowerLook& look,
                                const engine::Material* material, engine::Vector3 base,
                                const std::string& name) {
  engine::GameObject& pieces = scene.CreateGameObject(name, &parent.transform());
  pieces.transform().setLocalPosition(base);
  float visible = look.size.y * 0.5f;  // the body's lower half is below the ground
  engine::Vector3 piece{look.size.x / look.columns, visible / look.layers, look.size.z / look.rows};
  for (int y = 0; y < look.layers; ++y)
    for (int z = 0; z < look.rows; ++z)
      for (int x = 0; x < look.columns; ++x) {
        engine::GameObject& go = scene.CreateGameObject("Piece", &pieces.transform());
        go.transform().setLocalPosition({-look.size.x * 0.5f + piece.x * (x + 0.5f), piece.y * (y + 0.5f),
                                         -look.size.z * 0.5f + piece.z * (z + 0.5f)});
        // Slightly smaller than its cell, so neighbours start apart instead of touching: a cell
        // 1.5 high holds a piece 1.44 high, leaving a gap of 0.06.
        go.transform().setLocalScale(piece * 0.96f);
        go.AddComponent<engine::MeshRenderer>().material = material;
        go.AddComponent<engine::BoxCollider>();
        go.AddComponent<engine::Rigidbody>().setMass(look.pieceMass);
      }
  // The pieces occupy the same space as the intact tower, so the group starts inactive.
  pieces.SetActive(false);
  return pieces;
}

void BuildTower(engine::Scene& scene, engine::GameObject& root, const TowerLook& look, bool side,
                engine::Vector3 position, int health, const engine::Template* towerSoldier) {
  const std::string name = side ? "PlayerTower" : "EnemyTower";
  const engine::Material* material = side ? look.player : look.enemy;
  engine::GameObject& go = scene.CreateGameObject(name, &root.transform());
  go.transform().setPosition(position);
  // The scale is the tower's size itself, which is why each canvas and the flag below need
  // Unscale.
  go.transform().setLocalScale(look.size);
  go.setTag("Tower");
  go.setLayer(side ? kPlayerTowerLayer : kEnemyTowerLayer);
  go.AddComponent<engine::MeshRenderer>().material = material;
  go.AddComponent<engine::BoxCollider>();

  auto& tower = go.AddComponent<game::TowerBehaviour>();
  tower.side = side;
  tower.startHealth = health;
  // The side's normal material comes first, the flash material second.
  tower.towerMats = {material, look.flash};
  tower.decalParticle = EffectTemplate("Decal", look.decal);
  tower.dirtParticle = EffectTemplate("Dirt", look.dirt);
  tower.explosionParticle = EffectTemplate("Explosion", look.explosion);

  auto& press = go.AddComponent<game::ButtonController>();
  // The listener holds a Ref rather than a plain reference, and tests it before use, so a press
  // after the tower is gone does nothing.
  engine::Ref<game::TowerBehaviour> self(&tower);
  press.pressEvent.AddListener([self] {
    if (self) self->SetTargetTower();
  });

  // BuildHoldCanvas sets this pointer on each call. It is used for two canvases in turn, so the
  // first must be unscaled and stored before the second call overwrites it.
  engine::GameObject* canvas = nullptr;
  tower.healthSlider = &BuildHoldCanvas(scene, go, look.health, {0.0f, look.health.height, 0.0f}, canvas);
  // BuildHoldCanvas leaves its slider at 0, which suits the hold bar; health starts full.
  tower.healthSlider->SetValueWithoutNotify(1.0f);
  Unscale(*canvas, look.size);
  tower.towerCanvas = canvas;
  tower.FlagSlider = &BuildHoldCanvas(scene, go, look.hold, {0.0f, look.hold.height, 0.0f}, canvas);
  Unscale(*canvas, look.size);
  tower.trenchesCanvas = canvas;

  // Parented to the root, not to the tower: the pieces are already in world sizes, and the tower's
  // scale would stretch them.
  tower.towerPieces = &BuildPieces(scene, root, look, material, position, name + "Pieces");

  if (towerSoldier) {
    // The position is the body's centre, so half the height above it is the roof: 4.5 up for a
    // tower 9 high.
    engine::Vector3 top = position + engine::Vector3(0.0f, look.size.y * 0.5f, 0.0f);
    engine::GameObject& soldier =
        scene.Instantiate(*towerSoldier, top, towerSoldier->rotation, &root.transform());
    tower.towerSoldier = soldier.GetComponent<game::SoldierBehaviour>();
    // Set before the soldier's own start-up, which makes it a tower soldier of this kind.
    if (auto* type = soldier.GetComponent<game::SoldierType>()) type->soldierIndex = look.guardKind;
    if (auto* attack = soldier.GetComponent<game::SoldierAttackControl>()) {
      const auto kind = static_cast<size_t>(look.guardKind);
      // Grows the list just enough to hold this kind. For kind 2 and an empty list it becomes 3
      // long, with zero boxes at 0 and 1, and the guard's own range is then written at index 2.
      if (attack->size.size() <= kind) attack->size.resize(kind + 1, engine::Vector3(0.0f));
      attack->size[kind] = look.guardRange;
    }
  }

  // Last child: the target flag, on the roof.
  engine::GameObject& flag = BuildTargetFlag(scene, go, look.flag, {0.0f, look.size.y * 0.5f, 0.0f});
  Unscale(flag, look.size);
}

}  // namespace

// Keeps nothing but the checks. Because material names are resolved on the way, materials.json has
// to load as well.
void CheckTowerLook(const std::string& dataDir) { (void)LoadLook(dataDir); }

engine::GameObject& BuildTowers(engine::Scene& scene, const BattlefieldLayout& layout,
                                const std::string& dataDir, const SoldierTemplates* soldiers) {
  TowerLook look = LoadLook(dataDir);
  // Declared at function level because `soldiers` may point to it until both towers are built.
  SoldierTemplates own;
  if (!soldiers) {
    own = BuildSoldierTemplates(dataDir);
    soldiers = &own;
  }
  // The look and the templates are loaded before this, so bad data fails before a tower object
  // exists. Both towers, with the changes to their roof soldiers, are finished before EndBuild.
  scene.BeginBuild();
  engine::GameObject& root = scene.CreateGameObject("Towers");
  BuildTower(scene, root, look, true, layout.playerTower, layout.towerHealth, &soldiers->player);
  BuildTower(scene, root, look, false, layout.enemyTower, layout.towerHealth, &soldiers->enemy);
  scene.EndBuild();
  return root;
}

}  // namespace content
