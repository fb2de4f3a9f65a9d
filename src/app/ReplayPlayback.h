#pragma once
#include "app/ReplayFile.h"
#include "app/SimCommand.h"

namespace platform {
class WindowBackend;
}

namespace app {

// Plays a replay's battle from the state it was recorded in, on a throw-away store (the
// player's own progress is never touched), and says how it ended in the words of `sim`.
// It ends where the recording ended, or earlier at the result screen, a scene switch or
// the recorded time limit, as the recorded run did. Needs the game's scenes registered.
// With a window it is drawn there: keys 1, 2 and 4 choose the speed, F1 the developer panel.
BattleOutcome PlayReplay(const Replay& replay, platform::WindowBackend* window = nullptr);

}  // namespace app
