// Pause, the hidden speed-up and the settings panel of the battle controller.
#include <string>

#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioManager.h"
#include "game/battle/HudHelpers.h"
#include "game/battle/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

using engine::Vector2;
using hud::SetText;
using hud::Show;

// The physics step is scaled along with time, so the number of steps per real second stays the
// same: scale 1 gives 0.02, and the speed-up's scale 3 gives 0.06, both 50 steps a second.
void InGameUI::SetTimeScale(float scale) {
  engine::Time::setTimeScale(scale);
  engine::Time::setFixedDeltaTime(scale * 0.02f);
}

void InGameUI::PauseGame() {
  Show(pausePanel, true);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
  SetTimeScale(0.0f);
}

// Time is set running before the delayed close is scheduled. The panel stays active for that 0.2,
// and DesktopKeys takes an active panel to mean paused, so purchase keys stay ignored until it
// closes. ClosePausePanel is found by its name in a string, so renaming it means changing the
// string too.
void InGameUI::ResumeGame() {
  SetTimeScale(1.0f);
  Invoke("ClosePausePanel", 0.2f);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
}

void InGameUI::ClosePausePanel() { Show(pausePanel, false); }

// The fifth press sets triple speed and starts the count again. It hides the panel directly,
// because going through ResumeGame would put the scale back to 1.
void InGameUI::IncreaseTimeScale() {
  ++timescalePressCount;
  if (timescalePressCount > 4) {
    SetTimeScale(3.0f);
    timescalePressCount = 0;
    Show(pausePanel, false);
  }
}

void InGameUI::RestoreSoundAndHaptics() {
  hapticIsOn = SaveLoadManager::GetHapticState();
  // The slider is filled without notifying, so restoring a saved volume does not act like the
  // player moving it. It must come before UpdateSoundIcon, which reads the slider.
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(SaveLoadManager::getSoundVolume());
  UpdateSoundIcon();
  engine::Haptics::SetHapticsActive(hapticIsOn);
  PaintSwitch(hapticFillImage, hapticHandleImage, hapticIsOn);
}

void InGameUI::UpdateSoundIcon() {
  // Anything under 0.05 shows the muted icon, so a slider left almost at zero looks off although
  // its exact value is still saved.
  if (!soundIcon || !volumeSlider) return;
  soundIcon->sprite = volumeSlider->value() < 0.05f ? soundOffSprite : soundOnSprite;
}

void InGameUI::PaintSwitch(engine::Image* fill, engine::Image* handle, bool on) {
  if (fill) fill->sprite = on ? fillToggleOnSprite : fillToggleOffSprite;
  if (handle) {
    handle->sprite = on ? handleToggleOnSprite : handleToggleOffSprite;
    // The handle sits 45 to the right when on and 45 to the left when off, at the same height.
    engine::RectTransform::Of(handle->gameObject()).anchoredPosition = Vector2(on ? 45.0f : -45.0f, -5.4f);
  }
}

void InGameUI::HandleVolume() {
  if (!volumeSlider) return;
  // ChangeVolume is given no value, so the new volume is stored before it is called.
  SaveLoadManager::SetSoundVolume(volumeSlider->value());
  UpdateSoundIcon();
  engine::Haptics::Selection();
  if (audioManager) audioManager->ChangeVolume();
}

void InGameUI::ToggleHaptic() {
  // The new state is the inverse of the saved one, not of the field, so the two agree again after
  // each toggle.
  hapticIsOn = !SaveLoadManager::GetHapticState();
  SaveLoadManager::SetHapticState(hapticIsOn ? 1 : 0);
  engine::Haptics::SetHapticsActive(hapticIsOn);
  PaintSwitch(hapticFillImage, hapticHandleImage, hapticIsOn);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
}

void InGameUI::ToggleNotification() {
  PaintSwitch(notificationFillImage, notificationHandleImage, hapticIsOn);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
}

}  // namespace game
