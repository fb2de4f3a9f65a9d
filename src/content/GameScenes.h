#pragma once
#include <string>

namespace content {

// Registers the game's scenes with the scene manager: 0 the start-up scene, 1 the menu,
// 2..9 the eight battles. Reads and checks every data file first, so a bad file is
// reported (engine::DataError, naming file and field) before anything runs.
void RegisterGameScenes(const std::string& dataDir);

// Where the game's content (data/) is read from: $BULWARK_DATA when set, else the data
// folder of the source tree the program was built from. (Not the player's save directory.)
std::string DefaultContentDir();

constexpr int kMenuScene = 1;
constexpr int kFirstBattleScene = 2;
constexpr int kBattleScenes = 8;

}  // namespace content
