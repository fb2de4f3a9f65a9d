#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Highlights the selected tab of the menu's bottom bar: the animators of its children take
// "Select" and "UnSelect".
class BottomPanelController : public engine::Component {
 public:
  std::vector<engine::Animator*> anims;

  void Start() override;
  void AnimSet(int Index);
};

}  // namespace game
