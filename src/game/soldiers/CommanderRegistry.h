#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {
class Collider;
class Scene;
struct OrientedBox;
}  // namespace engine

namespace game {

class SoldierBehaviour;

// The scene's commanders, in the order they were made. Most range boxes hold many allies
// and no commander, so asking the few commanders whether they stand in a box is far
// cheaper than looking at every ally in it.
class CommanderRegistry : public engine::SceneSystem {
 public:
  // Above this many living commanders the range box query is the cheaper way.
  static constexpr int kListLimit = 24;

  explicit CommanderRegistry(engine::Scene&) {}

  void Add(SoldierBehaviour* commander);
  // Living commanders on the layers of `layerMask`, counted up to `limit` + 1.
  int LivingCount(int layerMask, int limit) const;
  // Whether a living commander on those layers has a collider touching the box.
  bool AnyInBox(const engine::OrientedBox& box, int layerMask) const;
  // Removed commanders leave the list here, once a frame.
  void EndOfFrame() override;

 private:
  struct Entry {
    engine::Ref<SoldierBehaviour> soldier;
    engine::Collider* collider;  // on the soldier's root; lives as long as the soldier
  };
  std::vector<Entry> commanders_;
};

}  // namespace game
