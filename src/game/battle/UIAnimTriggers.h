#pragma once
#include "engine/core/Component.h"

namespace game {

class InGameUI;

// Passes the end of the victory screen's chest animation ("ChestEndTrigger") to the battle.
class UIAnimTriggers : public engine::Component {
 public:
  InGameUI* gameUI = nullptr;

  void Start() override;
  bool OnMessage(std::string_view name) override;
  void ChestEndTrigger();
};

}  // namespace game
