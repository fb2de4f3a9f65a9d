#pragma once
#include "engine/core/Component.h"

namespace engine {

// Put on the root of an effect template: once every particle system on the object and its
// children has played and finished, the object destroys itself, so fire-and-forget
// effects do not pile up in the scene.
class AutoDestroyWhenDone : public Component {
 public:
  void Update() override;
};

}  // namespace engine
