#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct BattlefieldLayout;

// The tunables of data/soldiers.json.
struct SoldierSettings {
  struct Kind {
    std::string name;
    float damage = 1, defence = 0, health = 10, attack = 1;
    engine::Vector3 range{4.0f, 3.0f, 10.0f};  // full extents of the range box
    std::string skin, skinShape, gun;
  };
  struct Side {
    std::string body, skin;
    // A material for boards across the shoulders, or empty: a shape that tells the sides
    // apart without their colours.
    std::string shoulderBoards;
  };
  float speed = 4.0f;
  std::vector<float> jumpCurveTimes{0.0f, 0.5f, 1.0f};
  engine::Vector3 bodySize{0.6f, 1.8f, 0.6f};
  // `groundLayer`: the field floor dead soldiers' parts land on, which only they touch.
  int playerLayer = 8, enemyLayer = 9, playerTowerLayer = 10, enemyTowerLayer = 9, ragdollLayer = 14,
      groundLayer = 2;
  // Mass of each body part once it falls: what the death push of 3000 moves by about 2 m/s.
  float partMass = 20.0f;
  // How fast a fallen part stops turning (0..1): rolling heads and limbs come to rest.
  float partAngularDrag = 0.8f;
  Side player, enemy;
  std::string dead, poison, hit, gun, healthFill, healthBack, muzzle, spark, blood, flame;
  std::vector<Kind> kinds;  // by soldier index, five
};

// Reads and checks data/soldiers.json; engine::DataError names the file and field.
SoldierSettings LoadSoldierSettings(const std::string& path);

// The two soldier templates. Each holds the skin and gun of every kind; the spawner
// picks the kind after instantiating. The templates keep what they need alive.
struct SoldierTemplates {
  engine::Template player, enemy;
  SoldierSettings settings;
};

SoldierTemplates BuildSoldierTemplates(const std::string& dataDir);

// Soldiers touch neither each other nor their own fallen bodies; the bodies and dropped
// guns fall onto the ground only.
void ApplySoldierLayerRules(const SoldierSettings& settings);

// The spawner with both bases (gates at the layout's base points), the soldier parents
// of both sides, the soldier templates and the skill templates.
engine::GameObject& BuildSpawner(engine::Scene& scene, const BattlefieldLayout& layout,
                                 const std::string& dataDir);

}  // namespace content
