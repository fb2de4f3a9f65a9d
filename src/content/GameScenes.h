#pragma once
#include <string>

namespace content {

// Registers the game's scenes with the scene manager: 0 the start-up scene, 1 the menu,
// 2..9 the eight battles. Reads and checks every data file first, so a bad file is
// reported (engine::DataError, naming file and field) before anything runs.
void RegisterGameScenes(const std::string& dataDir);

// Where the game's content (data/) is read from; see ContentDirectory for the order.
// Throws engine::DataError when there is none.
std::string DefaultContentDir();

constexpr int kMenuScene = 1;
constexpr int kFirstBattleScene = 2;
constexpr int kBattleScenes = 8;

}  // namespace content
