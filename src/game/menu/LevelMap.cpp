/*
 * Builds the menu's column of stage nodes from the saved stage number and launches the chosen
 * battle. Start spawns the nodes through SetLevelMap before it hooks their toggles, since
 * listeners can only go on toggles that already exist. The map, the toggle handler and the launch
 * share levelIndex, a stage number, and currentLevelIndex, a scene's build index; LoadScene saves
 * both just before it changes scene.
 */
#include "game/menu/LevelMap.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

// Stage 1 gives 2, stage 8 gives 9 and stage 9 starts again at 2.
int LevelMap::SceneOfStage(int stage) { return (stage - 1) % 8 + 2; }

void LevelMap::Start() {
  SetLevelMap();
  for (engine::Toggle* t : stageToggles) t->onValueChanged.AddListener([this](bool on) { ToggleValueChanged(on); });
}

void LevelMap::SetLevelMap() {
  stageToggles.clear();
  const int stage = SaveLoadManager::GetFakeLevel();
  currentLevelIndex = SceneOfStage(stage);
  levelIndex = stage;
  if (stageText) stageText->text = std::to_string(stage);
  if (!levelParent || !firstLevel || !levels || !lastLevel) return;
  // Makes stage + 3 nodes. Stage 5 gives eight: i = 0 uses firstLevel, i = 7 uses lastLevel and
  // those between use levels; node i shows stage i + 1.
  for (int i = 0; i <= stage + 2; ++i) {
    const engine::Template& t = i == 0 ? *firstLevel : (i == stage + 2 ? *lastLevel : *levels);
    engine::GameObject& node = gameObject().scene().Instantiate(t, levelParent);
    // Node layout: the second child's first child is the stage toggle; its second child the number.
    engine::Transform* holder = node.transform().GetChild(1);
    engine::Transform* toggleObject = holder ? holder->GetChild(0) : nullptr;
    engine::Toggle* toggle = toggleObject ? toggleObject->gameObject().GetComponent<engine::Toggle>() : nullptr;
    if (!toggle) continue;
    if (engine::Transform* label = toggleObject->GetChild(1))
      if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->text = std::to_string(i + 1);
    stageToggles.push_back(toggle);
    if (i + 1 == stage) toggle->SetIsOnWithoutNotify(true);
    toggle->setInteractable(false);
    const SpriteSet& look = i + 1 <= stage ? PassedLevelSprite : NotPassedLevelSprite;
    if (auto* image = toggleObject->gameObject().GetComponent<engine::Image>()) {
      image->sprite = look.sprite;
      image->color = look.colour;
    }
  }
  KeepCurrentStageInView(engine::RectTransform::Of(levelParent->GetChild(0)->gameObject()).sizeDelta.y);
}

void LevelMap::KeepCurrentStageInView(float nodeStep) {
  // The nodes stand in a column centred on the parent; shift it so the current stage sits
  // where the parent is placed, however long the road behind it has grown.
  const int count = static_cast<int>(stageToggles.size());
  // With eight toggles at stage 5 the current one lies 4 - 3.5 = 0.5 steps from the centre; with
  // four at stage 1 it lies 0 - 1.5 = -1.5 steps, so the shift changes direction.
  const float currentFromCentre = (static_cast<float>(levelIndex - 1) - static_cast<float>(count - 1) * 0.5f) * nodeStep;
  float& y = engine::RectTransform::Of(levelParent->gameObject()).anchoredPosition.y;
  // Recorded once, so a later call shifts from the placed position instead of adding to the
  // previous shift.
  if (!placedY_) placedY_ = y;
  y = *placedY_ - currentFromCentre;
}

void LevelMap::ToggleValueChanged(bool isOn) {
  if (!isOn) return;
  int selected = -1;
  const int count = static_cast<int>(stageToggles.size());
  for (int k = 0; k < count; ++k) {
    if (!stageToggles[static_cast<size_t>(k)]->isOn()) continue;
    // The same cycle as SceneOfStage(k + 1).
    const int s = k % 8 + 2;
    // A toggle that leads to the current scene is passed over, so the old choice, still on, does
    // not win over the new one. With four toggles and scene 2 (stage 1) the first toggle is
    // accepted all the same.
    if (s != currentLevelIndex || (currentLevelIndex == 2 && count == 4)) {
      selected = k;
      if (auto* anim = stageToggles[static_cast<size_t>(k)]->gameObject().GetComponent<engine::Animator>())
        anim->SetTrigger("pop");
      currentLevelIndex = s;
      levelIndex = k + 1;
      break;
    }
  }
  // Switched off without notifying, so the handler does not call itself again.
  for (int k = 0; k < count; ++k)
    if (k != selected) stageToggles[static_cast<size_t>(k)]->SetIsOnWithoutNotify(false);
}

void LevelMap::StartBattle() {
  // isLoad stays set after the first press, so another press cannot start a second load.
  if (!isLoad) StartCoroutine(LoadScene());
  isLoad = true;
}

engine::Routine LevelMap::LoadScene() {
  if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
  // Leaves the transition half a second; the saves come before the load because the next scene
  // reads them from the store.
  co_await engine::WaitForSeconds(0.5);
  SaveLoadManager::SetCurrentPlayedLevel(levelIndex);
  SaveLoadManager::SetLastPlayedLevel(currentLevelIndex);
  engine::Trace::Emit("scene_load", {{"index", currentLevelIndex}});
  engine::SceneManager::LoadScene(currentLevelIndex);
}

}  // namespace game
