#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace game {
class InGameUI;
}

namespace content {

struct BattleConfig;

// The battle HUD: top bar, purchase drawers, pause and settings, result screens, the level-up
// panel, the target indicator, the tutorial's arrow and caption, and the transition circle,
// wired to a fresh InGameUI (with the menu tutorial's battle half) and TutorialBehaviour.
game::InGameUI& BuildBattleHud(engine::Scene& scene, const BattleConfig& config, const std::string& dataDir);

}  // namespace content
