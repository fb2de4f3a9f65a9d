#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Hands the model's body parts to physics at death, and the kind's skin to the part it sits
// on. Parts 0 and 1 carry a box, 2 to 9 a capsule, 10 and above a sphere.
class SoldierRagdoll : public engine::Component {
 public:
  std::vector<engine::GameObject*> ragdollgo;

  void Ragdollonoff(bool control, bool side);

 private:
  void CarrySkins();
};

}  // namespace game
