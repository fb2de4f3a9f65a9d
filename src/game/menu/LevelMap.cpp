#include "game/menu/LevelMap.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

int LevelMap::SceneOfStage(int stage) { return (stage - 1) % 8 + 2; }

void LevelMap::Start() { SetLevelMap(); }

void LevelMap::SetLevelMap() {
  const int stage = SaveLoadManager::GetFakeLevel();
  currentLevelIndex = SceneOfStage(stage);
  levelIndex = stage;
  if (stageText) stageText->text = std::to_string(stage);
}

void LevelMap::StartBattle() {
  if (!isLoad) StartCoroutine(LoadScene());
  isLoad = true;
}

engine::Routine LevelMap::LoadScene() {
  if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
  co_await engine::WaitForSeconds(0.5);
  SaveLoadManager::SetCurrentPlayedLevel(levelIndex);
  SaveLoadManager::SetLastPlayedLevel(currentLevelIndex);
  engine::Trace::Emit("scene_load", {{"index", currentLevelIndex}});
  engine::SceneManager::LoadScene(currentLevelIndex);
}

}  // namespace game
