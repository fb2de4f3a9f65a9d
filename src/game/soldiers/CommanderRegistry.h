#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/Geometry.h"

namespace engine {
class Collider;
class Transform;
class Scene;
}  // namespace engine

namespace game {

class SoldierBehaviour;

// The scene's commanders, in the order they were made, with a grid of their own over where
// they stand. Most range boxes hold many allies and no commander, so asking the grid's few
// commanders near a box is far cheaper than looking at every ally in it.
//
// The grid is built once a frame (and again after a commander joins), its bounds widened by
// more than a commander walks in a frame; the answers themselves test where each nearby
// commander stands at the moment of asking, and whether it still lives.
class CommanderRegistry : public engine::SceneSystem {
 public:
  explicit CommanderRegistry(engine::Scene&) {}

  // The commander that answered a caller last time, tried first the next: a soldier's
  // range box mostly holds the same one frame after frame.
  struct Hint {
    uint32_t index = 0;
    uint32_t list = 0;  // the list's version then (its low bits: a hint is only ever tried)
  };

  void Add(SoldierBehaviour* commander);
  // Whether a living commander on the layers of `layerMask` has a collider touching the box.
  bool AnyInBox(const engine::BoxQuery& query, int layerMask, Hint* hint = nullptr);
  // Removed commanders leave the list here, once a frame.
  void EndOfFrame() override;

  size_t size() const { return commanders_.size(); }

 private:
  struct Entry {
    engine::Ref<SoldierBehaviour> soldier;
    engine::Collider* collider = nullptr;  // on the soldier's root; lives as long as the soldier
    const engine::Transform* transform = nullptr;  // the collider's (the soldier's own)
    uint32_t cell = 0;                             // its stamp cell
    uint8_t layer = 0;                             // its object's, as last read
    engine::Vector3 builtAt{0.0f};
    uint64_t builtStamp = 0;  // the transform's world stamp when builtAt was read
    // The collider's shape and bounds as taken at these stamps; taken again once either moves.
    engine::WorldShape shape;
    engine::Aabb bounds;
    bool alignedBox = false;  // an axis-aligned box, for the quick test
    uint64_t shapeStamp = 0;
    uint32_t shapeVersion = 0;
  };
  void Rebuild();
  // Whether the entry's commander counts for the box, as the grid would find it.
  bool Holds(size_t id, const engine::BoxQuery& query, int layerMask);
  // The entry's shape where its collider is now (only for a soldier that still exists).
  const engine::WorldShape& ShapeOf(Entry& e);

  std::vector<Entry> commanders_;
  engine::ColliderIndex grid_;
  std::vector<engine::Aabb> bounds_;
  std::vector<uint8_t> live_, layers_;
  int64_t builtFrame_ = -1;
  uint64_t layerChanges_ = ~uint64_t{0};  // GameObject::layerChanges() at the last build
  bool stale_ = true;
  uint64_t list_ = 1;  // grows whenever entries leave the list, so old hints are known
  float margin_ = 0.5f;
};

}  // namespace game
