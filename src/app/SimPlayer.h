#pragma once
#include <array>
#include <memory>
#include <string>

namespace engine {
class InputScript;
class Scene;
}  // namespace engine

namespace app {

// Who plays the player's side of a headless battle. Called once per frame before the frame
// runs; it may queue pointer input on the script or use the HUD as a player would.
class SimPlayer {
 public:
  virtual ~SimPlayer() = default;
  virtual void OnFrame(engine::Scene& scene, engine::InputScript& input) = 0;
  // Level-up cards taken so far: soldier, skill, money.
  virtual std::array<int, 3> picks() const { return {}; }
};

// "auto": the autoplayer, which plays through the pointer alone (AutoPlayer.h). "none": taps
// to start and then does nothing. "buyer": also buys soldiers and skills through the purchase
// buttons whenever the money allows. "novice": a newcomer who does only what the tutorial
// shows (NovicePlayer.h). Null for an unknown name. `onlyKind` (0..4) keeps the autoplayer's
// army to one soldier kind.
std::unique_ptr<SimPlayer> MakeSimPlayer(const std::string& name, int onlyKind = -1);

}  // namespace app
