/*
 * Reads one battlefield file into a BattlefieldLayout and rejects values that would break the
 * scene built from it. Sections are read top to bottom, and the order matters in one place: the
 * trench checks compare against the tower positions, so the towers must be read first. A fault
 * ends the load at once, so a caller never receives a half-filled layout.
 */
#include "content/BattlefieldLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonField.h"

namespace content {

namespace {
// Far beyond any field the camera can show; keeps every position a sane float.
constexpr float kReach = 1000.0f;

// Reads a position and holds it to the same reach as the field's own start and end, naming the
// field on a fault.
engine::Vector3 Point(const engine::JsonField& f) {
  const engine::Vector3 v = f.Vec3();
  // Written as a negated <= because a comparison with NaN is false: this form rejects NaN too,
  // where a plain > would let it through.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(v[i]) <= kReach)) f.Fail("expected coordinates within -1000..1000");
  return v;
}
}  // namespace

BattlefieldLayout LoadBattlefieldLayout(const std::string& path) {
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  root.AllowOnly({"name", "look", "field", "bases", "towers", "camera", "trenches", "grass"});
  BattlefieldLayout b;
  b.name = root["name"].String();

  const engine::JsonField look = root["look"];
  look.AllowOnly({"ground", "grass", "dirt", "sky"});
  // Filled by position, so the order must stay that of Look: ground, grass, dirt, sky. Swapped
  // colours would still compile.
  b.look = {look["ground"].Colour(), look["grass"].Colour(), look["dirt"].Colour(), look["sky"].Colour()};

  const engine::JsonField field = root["field"];
  field.AllowOnly({"width", "start", "end"});
  b.width = field["width"].NumberIn(1.0f, 200.0f);
  b.start = field["start"].NumberIn(-kReach, kReach);
  b.end = field["end"].NumberIn(-kReach, kReach);
  if (b.end <= b.start) field["end"].Fail("expected the field to end after it starts");
  if (b.end - b.start > 500.0f) field["end"].Fail("expected a field at most 500 long");

  const engine::JsonField bases = root["bases"];
  bases.AllowOnly({"player", "enemy"});
  b.playerBase = Point(bases["player"]);
  b.enemyBase = Point(bases["enemy"]);
  const engine::JsonField towers = root["towers"];
  towers.AllowOnly({"player", "enemy", "health"});
  b.playerTower = Point(towers["player"]);
  b.enemyTower = Point(towers["enemy"]);
  b.towerHealth = towers["health"].IntegerIn(1, 1000000);
  if (b.enemyTower.z <= b.playerTower.z) towers["enemy"].Fail("expected the enemy tower further up the field (higher z)");

  const engine::JsonField cam = root["camera"];
  cam.AllowOnly({"restZ", "upperZ", "lowerZ", "height", "back", "pitch", "fieldOfView"});
  // Also filled by position; seven floats in a row give no compile error when two change places.
  b.camera = {cam["restZ"].NumberIn(-kReach, kReach),  cam["upperZ"].NumberIn(-kReach, kReach),
              cam["lowerZ"].NumberIn(-kReach, kReach), cam["height"].NumberIn(0.5f, 500.0f),
              cam["back"].NumberIn(-500.0f, 500.0f),   cam["pitch"].NumberIn(-89.0f, 89.0f),
              cam["fieldOfView"].NumberIn(5.0f, 150.0f)};
  if (b.camera.upperZ < b.camera.lowerZ) cam["upperZ"].Fail("expected upperZ not below lowerZ");

  const engine::JsonField trenches = root["trenches"];
  if (trenches.Size() < 2 || trenches.Size() > 5) trenches.Fail("expected two to five trench lines");
  // Starting from the player's tower lets one comparison cover both the first line and its
  // successors. With towers at z 0 and 50, lines at 10, 20, 20 fail on the third, since 20 <= 20.
  float lastZ = b.playerTower.z;
  for (size_t i = 0; i < trenches.Size(); ++i) {
    const engine::JsonField t = trenches.At(i);
    t.AllowOnly({"z", "owner", "pass"});
    BattlefieldLayout::Trench tr;
    tr.z = t["z"].Number();
    const std::string owner = t["owner"].String();
    if (owner != "player" && owner != "enemy") t["owner"].Fail("expected \"player\" or \"enemy\"");
    tr.playerOwned = owner == "player";
    tr.pass = t["pass"].Boolean();
    if (tr.z <= lastZ || tr.z >= b.enemyTower.z) t["z"].Fail("expected trench lines between the towers, in increasing z");
    lastZ = tr.z;
    b.trenches.push_back(tr);
  }

  const engine::JsonField grass = root["grass"];
  grass.AllowOnly({"groups", "tuftsPerGroup", "minScale", "maxScale", "seed"});
  // Three objects per tuft: the ceilings keep the dressing to a few thousand objects.
  b.grass.groups = grass["groups"].IntegerIn(0, 200);
  b.grass.tuftsPerGroup = grass["tuftsPerGroup"].IntegerIn(0, 32);
  b.grass.minScale = grass["minScale"].NumberIn(0.01f, 10.0f);
  b.grass.maxScale = grass["maxScale"].NumberIn(0.01f, 10.0f);
  if (b.grass.maxScale < b.grass.minScale) grass["maxScale"].Fail("expected maxScale not below minScale");
  // The lower bound of 0 keeps the cast from wrapping a negative number into a huge seed.
  b.grass.seed = static_cast<unsigned>(grass["seed"].IntegerAtLeast(0));
  return b;
}

}  // namespace content
