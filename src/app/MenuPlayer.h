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
class Card;
class CardManager;
class CardPanel;
class CardsHandler;
}  // namespace game

namespace app {

// Plays one visit to the menu the way a player does, by taps alone: opens the ARMY screen,
// unlocks and upgrades every card that is ready (one detail panel at a time), goes back, then
// opens CARDS and puts an owned skill card into every open empty slot (a free pack first when
// it owns none to put there), goes back and presses PLAY. It reads the screen to decide and
// changes it only through the pointer.
class MenuPlayer {
 public:
  // A menu scene has just been loaded: start the visit over.
  void BeginVisit(engine::Scene& scene);
  // Called once per frame before the frame runs, while the menu scene is the active one.
  void OnFrame(engine::InputScript& input);

  // Read by the campaign: what the visits did.
  int unlocks() const { return unlocks_; }
  int upgrades() const { return upgrades_; }
  int equips() const { return equips_; }
  int packs() const { return packs_; }
  bool playPressed() const { return playPressed_; }

 private:
  bool Tap(engine::InputScript& input, engine::GameObject* element, int settleFrames = 6);
  // The first card, by panel index, that is ready to unlock or upgrade and not given up on.
  std::optional<int> ReadyCard() const;
  bool Act(engine::InputScript& input);
  // The collection's part of a visit; sets collectionDone_ once its screen is shut again.
  bool ActInCollection(engine::InputScript& input);
  // The first open empty slot, and the owned card not in a slot that is best to put there.
  std::optional<int> FreeSlot() const;
  game::Card* CardToEquip() const;

  engine::Scene* scene_ = nullptr;
  game::CardManager* cards_ = nullptr;
  engine::GameObject* armyTab_ = nullptr;
  engine::GameObject* armyScreen_ = nullptr;
  engine::GameObject* back_ = nullptr;
  engine::GameObject* closePanel_ = nullptr;
  engine::GameObject* play_ = nullptr;
  game::CardsHandler* collection_ = nullptr;
  game::CardPanel* skillPanel_ = nullptr;
  engine::GameObject* collectionTab_ = nullptr;
  engine::GameObject* collectionScreen_ = nullptr;
  engine::GameObject* collectionBack_ = nullptr;
  engine::GameObject* pack_ = nullptr;
  bool collectionDone_ = false, collectionGivenUp_ = false, packBought_ = false;
  int64_t frame_ = 0, busyUntil_ = 0, sceneFrames_ = 0;
  int stuckFrames_ = 0;
  std::array<bool, 10> givenUp_{};
  int unlocks_ = 0, upgrades_ = 0, equips_ = 0, packs_ = 0;
  bool playPressed_ = false;
};

}  // namespace app
