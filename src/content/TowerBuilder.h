#pragma once
#include <string>

#include "content/BattlefieldLayout.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct SoldierTemplates;

// Builds both towers where the layout puts them, under one parent: each tagged "Tower",
// the player's on layer 10 and the enemy's on layer 9, with game::TowerBehaviour, its health
// bar, hold canvas, world button, hit and blast effects, its broken model (pieces with rigid
// bodies, hidden) and the target flag as its last child. A soldier of the tower's side stands on
// its roof from the start (a tower soldier), from `soldiers` or else from the soldier templates
// of <dataDir>. Looks from <dataDir>/towers.json. Returns the parent.
// Reads and checks <dataDir>/towers.json alone; engine::DataError names the file and field.
void CheckTowerLook(const std::string& dataDir);

engine::GameObject& BuildTowers(engine::Scene& scene, const BattlefieldLayout& layout, const std::string& dataDir,
                                const SoldierTemplates* soldiers = nullptr);

}  // namespace content
