// The desktop player's keys of the battle controller: purchases, pause, and the pause a
// window that loses the focus asks for. Each key presses the HUD button it stands for, so
// the button's own rules (locked kinds, the price, a hidden or covered button) decide.
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/battle/InGameUI.h"

namespace game {

namespace {
engine::KeyCode KeyOf(char c) {
  return static_cast<engine::KeyCode>(std::isdigit(static_cast<unsigned char>(c)) ? c : std::tolower(c));
}
}  // namespace

std::string InGameUI::PurchaseKeyLabel(bool soldier, int id) {
  const std::string keys = soldier ? kSoldierKeys : kSkillKeys;
  return id >= 0 && id < static_cast<int>(keys.size()) ? keys.substr(static_cast<size_t>(id), 1) : std::string();
}

void InGameUI::DesktopKeys() {
  using engine::Input;
  const bool paused = pausePanel && pausePanel->activeSelf();
  if (Input::GetKeyDown(engine::KeyCode::Escape)) {
    if (paused)
      ResumeGame();
    else
      PressPauseButton();
    return;
  }
  if (Input::focusLost()) {
    if (!paused) PressPauseButton();
    return;
  }
  if (paused || !levelStarted || levelFinished) return;
  for (int i = 0; i < 5; ++i) {
    if (Input::GetKeyDown(KeyOf(kSoldierKeys[i]))) PressPurchaseButton(true, i);
    if (Input::GetKeyDown(KeyOf(kSkillKeys[i]))) PressPurchaseButton(false, i);
  }
}

void InGameUI::PressPauseButton() {
  if (!pauseButton) return;
  if (auto* button = pauseButton->GetComponent<engine::Button>()) button->Press();
}

void InGameUI::PressPurchaseButton(bool soldier, int id) {
  std::vector<Incremental>& buttons = soldier ? soldierButtons : skillButtons;
  if (id < 0 || id >= static_cast<int>(buttons.size()) || !buttons[static_cast<size_t>(id)].button) return;
  // The drawer opens as if clicked, so the player sees the button the key pressed.
  engine::Toggle* drawer = soldier ? soldier_CardsUIToggle : skill_CardsUIToggle;
  if (drawer && !drawer->isOn() && drawer->IsInteractable()) drawer->setIsOn(true);
  UpdateIncrementalUI();
  Incremental& b = buttons[static_cast<size_t>(id)];
  if (b.button->IsInteractable()) {
    b.button->Press();
    return;
  }
  // A click on a button that cannot buy lands on its cover, which answers with a dull note.
  for (engine::GameObject* cover : {b.LockedCover, b.disabledCover})
    if (cover && cover->activeInHierarchy()) {
      if (auto* press = cover->GetComponent<engine::Button>()) press->Press();
      return;
    }
}

}  // namespace game
