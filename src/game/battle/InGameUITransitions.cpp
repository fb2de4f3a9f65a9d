// Scene transitions from the battle: next level, the menu, a restart.

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/services/Haptics.h"
#include "game/audio/AudioManager.h"
#include "game/battle/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

// The isLoading test in this and the next two methods lets one transition run at a time: once
// BeginTransition has set it, further presses do nothing.
void InGameUI::LoadNextLevel() {
  if (!isLoading) StartCoroutine(Load());
}
void InGameUI::BackToMainMenu() {
  if (!isLoading) StartCoroutine(LoadMainMenu());
}
void InGameUI::RestartLevel() {
  if (!isLoading) StartCoroutine(Restart());
}

// The time scale belongs to the engine and not to the scene, so leaving from the pause panel at
// scale 0 would otherwise carry the stopped time along.
void InGameUI::BeginTransition() {
  isLoading = true;
  SetTimeScale(1.0f);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
  if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
}

namespace {
void LoadAndTrace(int index) {
  engine::Trace::Emit("scene_load", {{"index", index}});
  engine::SceneManager::LoadScene(index);
}
}  // namespace

engine::Routine InGameUI::Load() {
  BeginTransition();
  co_await engine::WaitForSecondsRealtime(0.5);
  const int index = gameObject().scene().buildIndex();
  // The scene whose index equals levelCountOfGame wraps round to 2: with a count of 30, scene 30
  // leads to 2 and scene 12 to 13. The choice is saved before the load.
  const int next = index == levelCountOfGame ? 2 : index + 1;
  SaveLoadManager::SetLastPlayedLevel(next);
  LoadAndTrace(next);
}

engine::Routine InGameUI::LoadMainMenu() {
  BeginTransition();
  co_await engine::WaitForSecondsRealtime(0.5);
  LoadAndTrace(1);
}

// Reloads the current scene and leaves the saved last level alone.
engine::Routine InGameUI::Restart() {
  BeginTransition();
  co_await engine::WaitForSeconds(1.0);
  LoadAndTrace(gameObject().scene().buildIndex());
}

}  // namespace game
