#pragma once
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace content {

// One battlefield as the designers lay it out in data/battlefields/<n>.json.
struct BattlefieldLayout {
  struct Look {
    engine::Vector4 ground, grass, dirt, sky;
  };
  struct Trench {
    float z = 0.0f;
    bool playerOwned = false;  // "owner": "player" | "enemy"
    bool pass = false;
  };
  struct Camera {
    float restZ = -7.0f, upperZ = 51.0f, lowerZ = -7.0f;
    float height = 15.0f, back = 10.0f, pitch = 52.0f, fieldOfView = 50.0f;
  };
  struct Grass {
    int groups = 10, tuftsPerGroup = 8;
    float minScale = 0.6f, maxScale = 1.4f;
    unsigned seed = 100;
  };

  std::string name;
  Look look;
  float width = 16.0f, start = -16.0f, end = 68.0f;  // field extent along x (width) and z
  engine::Vector3 playerBase, enemyBase;
  engine::Vector3 playerTower, enemyTower;
  int towerHealth = 50;
  Camera camera;
  std::vector<Trench> trenches;  // ordered by z, low (player end) first
  Grass grass;
};

// Reads and checks one layout; engine::DataError names the file and field on a fault.
BattlefieldLayout LoadBattlefieldLayout(const std::string& path);

}  // namespace content
