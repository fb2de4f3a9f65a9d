// The result sequences of the battle controller: the end of the fight, victory and defeat.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioNames.h"
#include "game/battle/HudHelpers.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/AIControl.h"
#include "game/battlefield/SpawnManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

using hud::SetText;
using hud::Show;

using engine::GameObject;

// The two calls take opposite flags: Win decides which side is killed and which is handled as the
// winner.
void InGameUI::GameEnd(bool Win) {
  engine::Trace::Emit("game_end", {{"win", Win}});
  if (spawn_Manager) {
    spawn_Manager->KillAllSoldiers(!Win);
    spawn_Manager->WinnerSoldiers(Win);
  }
}

// The fight's music gives way to the tower's blasts and then to the result's sting.
void InGameUI::FadeOutMusic() {
  if (audioManager && !audioManager->currentBackground.empty()) audioManager->FadeOut(audioManager->currentBackground);
}

// Switches all children off before picking one, so an earlier pick cannot stay visible next to the
// new one. An empty holder is left alone, since there would be no valid index to draw.
void InGameUI::ShowOneChild(GameObject* holder) {
  if (!holder) return;
  engine::Transform& t = holder->transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(false);
  if (t.childCount() > 0) t.GetChild(engine::Random::Range(0, t.childCount()))->gameObject().SetActive(true);
}

// Both result sequences call this after their wait, so the HUD stays up during the closing moments
// of the fight and goes just before the result panel appears.
void InGameUI::HideHud() {
  Show(pauseButton, false);
  Show(levelIndicator, false);
  Show(progressSlider, false);
  Show(buyButtonPanel, false);
  Show(levelPanel, false);
}

// Records the win, saves progress and cards, and only after a pause shows the screen. What must be
// kept is done before the first wait, except the prize, which GeneratePrizeMoney stores later.
engine::Routine InGameUI::LevelComplete() {
  levelResult = 1;
  FadeOutMusic();
  engine::Trace::Emit("level_end", {{"result", "victory"}});
  SendLevelEvents(1);
  if (aiControl) aiControl->GameEnd();
  if (tutorial_Behaviour && tutorial_Behaviour->TutorialArrow)
    tutorial_Behaviour->TutorialArrow->SetActive(false);
  if (tutorial_Behaviour) tutorial_Behaviour->ClearCaption();
  // Only a win on the furthest level moves progress on, and the played level then follows it;
  // replaying an earlier one changes neither. This runs before the card draws, whose pool depends
  // on the stage.
  if (SaveLoadManager::GetCurrentPlayedLevel() == SaveLoadManager::GetFakeLevel()) {
    SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::SetCurrentPlayedLevel(SaveLoadManager::GetFakeLevel());
  }
  for (int i = 0; i < 3; ++i) CardAdd();
  ShowOneChild(happyEmojisHolder);
  // Set before the wait, because the income and experience routines and the purchase keys all stop
  // on this flag. With it set, LevelUp can no longer reopen the panel hidden on the next line.
  levelFinished = true;
  Show(levelupPanel, false);
  co_await engine::WaitForSeconds(3.0);
  HideHud();
  Show(confettiRain, true);
  Show(levelCompletePanel, true);
  if (audioManager) audioManager->Play(AudioNames::levelComplete);
  engine::Trace::Emit("result_screen", {{"result", "victory"}});
  // The victory screen opens with the payout: prize count-up and completion; its chest
  // animation's end brings the cards.
  StartCoroutine(GeneratePrizeMoney());
  // Started beside the prize count-up and not awaited, so the two run at the same time, each with
  // its own opening delay.
  StartCoroutine(HandlePercentage(1.0f));
}

// Mirrors the victory sequence without progress, cards or prize, and waits 2 seconds instead of 3.
engine::Routine InGameUI::LevelFail() {
  levelResult = -1;
  FadeOutMusic();
  engine::Trace::Emit("level_end", {{"result", "defeat"}});
  SendLevelEvents(2);
  if (aiControl) aiControl->GameEnd();
  if (tutorial_Behaviour) {
    tutorial_Behaviour->ActivateTutorialHand(false);
    tutorial_Behaviour->ClearCaption();
  }
  ShowOneChild(sadEmojisHolder);
  // As in LevelComplete, the flag goes up before the wait, so nothing more is earned or bought
  // while the defeat plays out.
  levelFinished = true;
  Show(levelupPanel, false);
  co_await engine::WaitForSeconds(2.0);
  HideHud();
  Show(levelFailPanel, true);
  if (audioManager) audioManager->Play(AudioNames::levelFailed);
  engine::Trace::Emit("result_screen", {{"result", "defeat"}});
}

}  // namespace game
