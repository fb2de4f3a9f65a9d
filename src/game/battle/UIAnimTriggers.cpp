/*
 * Relays one named message to the InGameUI found at Start and returns false for other names;
 * without an InGameUI the message is accepted but does nothing.
 */
#include "game/battle/UIAnimTriggers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battle/InGameUI.h"

namespace game {

void UIAnimTriggers::Start() { gameUI = gameObject().scene().FindObjectOfType<InGameUI>(true); }

bool UIAnimTriggers::OnMessage(std::string_view name) {
  if (name != "ChestEndTrigger") return false;
  ChestEndTrigger();
  return true;
}

void UIAnimTriggers::ChestEndTrigger() {
  if (gameUI) gameUI->ChestCloseTrigger();
}

}  // namespace game
