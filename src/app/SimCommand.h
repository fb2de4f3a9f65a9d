#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace content {
struct ArmyCards;
}

namespace engine {
class Scene;
}

namespace game {
class InGameUI;
}

namespace platform {
class MixRecorder;
}

namespace app {

struct SimOptions {
  int stage = 1;
  int battles = 1;
  uint64_t seed = 1;
  std::string trace;
  float maxSeconds = 900.0f;
  bool json = false;
  bool tutorial = false;
  std::string player = "auto";
  bool campaign = false;
  int stages = 40;  // a campaign ends after this many stages won
  // Designer's tools for measuring the content: the field to fight on whatever the stage
  // (1..8, 0 = the stage's own), every card of the army at this level (0 = as stored), and an
  // army of one soldier kind only (-1 = every unlocked kind).
  int field = 0;
  int cardLevel = 0;
  int onlyKind = -1;
  std::string record;  // a replay file for the battle, empty for none
  std::string audioOut;  // a WAV file for the mix of every battle played, one after the other
  int jobs = 0;          // worker processes for a batch; 0: one per core
  // Nobody watches a headless battle: what only the picture shows is left out. A battle plays
  // the same either way.
  bool seen = false;
};

// What one headless battle came to.
struct BattleOutcome {
  int stage = 0;
  int scene = 0;
  int opponent = 0;  // the stage number the opponent's strength follows (the stage reached)
  std::string result;  // "victory", "defeat" or "timeout"
  float clock = 0.0f;  // the battle clock at the end
  int spawnedPlayer = 0, spawnedEnemy = 0;
  std::array<int, 3> picks{};  // level-up cards the player took: soldier, skill, money
  std::vector<int> soldierLevels, skillLevels;  // the card levels the player fought with
};

// `bulwark sim`: plays battles without a window and prints one line per battle.
class SimCommand {
 public:
  void Attach(CLI::App& cli);
  bool Chosen() const;
  // 0 when every battle ran, 1 when the store or the content could not be used.
  int Run(const std::string& dataDirOption) const;

  const SimOptions& options() const { return options_; }

 private:
  CLI::App* sim_ = nullptr;
  SimOptions options_;
};

// Prepares the store as the menu would for the stage, then plays the battle scene of that
// stage to its result screen or to the time limit. Needs the start-up services running and
// the game's scenes registered.
// With a recorder, every frame's sound goes into it, and a battle that ended plays on for the
// result's sting.
BattleOutcome RunHeadlessBattle(const SimOptions& options, int battleNumber,
                                platform::MixRecorder* recorder = nullptr);

// Prepares the store for a battle of `stage`, as a menu visit and the stage map would.
void PrepareStoreForStage(const content::ArmyCards& cards, int stage, bool keepTutorials);
// The same with the army cards of the game's content.
void PrepareStoreForStage(int stage, bool keepTutorials);

std::string FormatOutcome(const BattleOutcome& o, bool json);

// The stored levels of the five soldier cards and the five skill cards.
void ReadCardLevels(BattleOutcome& o);

// The battle's HUD on an active object, looked up once per scene rather than every frame.
game::InGameUI* KeptUI(engine::Scene* scene);

}  // namespace app
