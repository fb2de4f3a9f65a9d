/*
 * Start finds the CardManager among the parents, and OnMessage forwards "CloseEvent" to its
 * CardPanelClosed, reporting other messages as not handled by returning false.
 */
#include "game/menu/PanelAnimatorController.h"

#include "engine/core/GameObject.h"
#include "game/menu/CardManager.h"

namespace game {

void PanelAnimatorController::Start() { card_Manager = gameObject().GetComponentInParent<CardManager>(); }

bool PanelAnimatorController::OnMessage(std::string_view name) {
  if (name != "CloseEvent") return false;
  CloseEvent();
  return true;
}

void PanelAnimatorController::CloseEvent() {
  if (card_Manager) card_Manager->CardPanelClosed();
}

}  // namespace game
