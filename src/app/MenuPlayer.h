#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class InputScript;
class Scene;
}  // namespace engine

namespace game {
class CardManager;
}

namespace app {

// Plays one visit to the menu the way a player does, by taps alone: opens the ARMY screen,
// unlocks and upgrades every card that is ready (one detail panel at a time), goes back and
// presses PLAY. It reads the screen to decide and changes it only through the pointer.
class MenuPlayer {
 public:
  // A menu scene has just been loaded: start the visit over.
  void BeginVisit(engine::Scene& scene);
  // Called once per frame before the frame runs, while the menu scene is the active one.
  void OnFrame(engine::InputScript& input);

  // Read by the campaign: what the visits did.
  int unlocks() const { return unlocks_; }
  int upgrades() const { return upgrades_; }
  bool playPressed() const { return playPressed_; }

 private:
  bool Tap(engine::InputScript& input, engine::GameObject* element, int settleFrames = 6);
  // The first card, by panel index, that is ready to unlock or upgrade and not given up on.
  std::optional<int> ReadyCard() const;
  bool Act(engine::InputScript& input);

  engine::Scene* scene_ = nullptr;
  game::CardManager* cards_ = nullptr;
  engine::GameObject* armyTab_ = nullptr;
  engine::GameObject* armyScreen_ = nullptr;
  engine::GameObject* back_ = nullptr;
  engine::GameObject* closePanel_ = nullptr;
  engine::GameObject* play_ = nullptr;
  int64_t frame_ = 0, busyUntil_ = 0, sceneFrames_ = 0;
  int stuckFrames_ = 0;
  std::array<bool, 10> givenUp_{};
  int unlocks_ = 0, upgrades_ = 0;
  bool playPressed_ = false;
};

}  // namespace app
