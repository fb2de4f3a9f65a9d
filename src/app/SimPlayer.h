#pragma once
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
};

// "auto": the autoplayer, which plays through the pointer alone (AutoPlayer.h). "none": taps
// to start and then does nothing. "buyer": also buys soldiers and skills through the purchase
// buttons whenever the money allows. "novice": a newcomer who does only what the tutorial
// shows (NovicePlayer.h). Null for an unknown name.
std::unique_ptr<SimPlayer> MakeSimPlayer(const std::string& name);

}  // namespace app
