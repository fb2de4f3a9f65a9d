#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace content {

struct BattleConfig;
struct BattlefieldLayout;

// One battle scene: the field and its look, the camera rig, the HUD with the battle
// controller, the sound table, the spawner with both sides' soldier templates, the towers,
// the trench lines and the computer opponent.
void BuildBattleScene(engine::Scene& scene, const BattleConfig& config, const BattlefieldLayout& layout,
                      const std::string& contentDir);

}  // namespace content
