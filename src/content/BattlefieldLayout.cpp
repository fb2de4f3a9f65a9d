#include "content/BattlefieldLayout.h"

#include <algorithm>

#include "engine/core/JsonField.h"

namespace content {

BattlefieldLayout LoadBattlefieldLayout(const std::string& path) {
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  root.AllowOnly({"name", "look", "field", "bases", "towers", "camera", "trenches", "grass"});
  BattlefieldLayout b;
  b.name = root["name"].String();

  const engine::JsonField look = root["look"];
  look.AllowOnly({"ground", "grass", "dirt", "sky"});
  b.look = {look["ground"].Colour(), look["grass"].Colour(), look["dirt"].Colour(), look["sky"].Colour()};

  const engine::JsonField field = root["field"];
  field.AllowOnly({"width", "start", "end"});
  b.width = field["width"].Number();
  b.start = field["start"].Number();
  b.end = field["end"].Number();
  if (b.width <= 0.0f) field["width"].Fail("expected a width above 0");
  if (b.end <= b.start) field["end"].Fail("expected the field to end after it starts");

  const engine::JsonField bases = root["bases"];
  bases.AllowOnly({"player", "enemy"});
  b.playerBase = bases["player"].Vec3();
  b.enemyBase = bases["enemy"].Vec3();
  const engine::JsonField towers = root["towers"];
  towers.AllowOnly({"player", "enemy", "health"});
  b.playerTower = towers["player"].Vec3();
  b.enemyTower = towers["enemy"].Vec3();
  b.towerHealth = towers["health"].Integer();
  if (b.towerHealth <= 0) towers["health"].Fail("expected a health above 0");
  if (b.enemyTower.z <= b.playerTower.z) towers["enemy"].Fail("expected the enemy tower further up the field (higher z)");

  const engine::JsonField cam = root["camera"];
  cam.AllowOnly({"restZ", "upperZ", "lowerZ", "height", "back", "pitch", "fieldOfView"});
  b.camera = {cam["restZ"].Number(),  cam["upperZ"].Number(), cam["lowerZ"].Number(),     cam["height"].Number(),
              cam["back"].Number(),   cam["pitch"].Number(),  cam["fieldOfView"].Number()};
  if (b.camera.upperZ < b.camera.lowerZ) cam["upperZ"].Fail("expected upperZ not below lowerZ");

  const engine::JsonField trenches = root["trenches"];
  if (trenches.Size() < 2 || trenches.Size() > 5) trenches.Fail("expected two to five trench lines");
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
  b.grass.groups = grass["groups"].Integer();
  b.grass.tuftsPerGroup = grass["tuftsPerGroup"].Integer();
  b.grass.minScale = grass["minScale"].Number();
  b.grass.maxScale = grass["maxScale"].Number();
  b.grass.seed = static_cast<unsigned>(std::max(0, grass["seed"].Integer()));
  if (b.grass.groups < 0 || b.grass.tuftsPerGroup < 0) grass.Fail("expected counts of 0 or more");
  return b;
}

}  // namespace content
