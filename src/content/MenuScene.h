#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace content {

struct BattleConfig;

// The menu: title, the player's stage and the play button that launches its battle.
void BuildMenuScene(engine::Scene& scene, const BattleConfig& config, const std::string& contentDir);

}  // namespace content
