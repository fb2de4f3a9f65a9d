#pragma once
#include "engine/core/Component.h"

namespace game {

class CardManager;

// Passes the end of the card panel's close animation ("CloseEvent") to the upgrade screen.
class PanelAnimatorController : public engine::Component {
 public:
  CardManager* card_Manager = nullptr;

  void Start() override;
  bool OnMessage(std::string_view name) override;
  void CloseEvent();
};

}  // namespace game
