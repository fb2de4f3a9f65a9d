/*
 * Keeps one target for the whole battle and passes it to the trenches collected from the direct
 * children at start. Choosing a trench or a tower goes through SetTargetTrench on each listed
 * trench, which may send its soldiers off at once. The remembered tower lets a later trench choice
 * take that tower's flag down.
 */
#include "game/battlefield/TrenchManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

namespace {
engine::GameObject* LastChild(engine::GameObject& o) {
  const auto& kids = o.transform().children();
  return kids.empty() ? nullptr : &kids.back()->gameObject();
}
}  // namespace

void TrenchManager::Start() {
  tutorialBehaviour = scene().FindObjectOfType<TutorialBehaviour>();
  Trenches.clear();
  // List order follows child order; GetTrenchIndex, the traces and the trenches' tutorial check on
  // index 1 depend on it.
  for (engine::Transform* child : transform().children())
    if (auto* trench = child->gameObject().GetComponent<TrenchesControl>()) Trenches.push_back(trench);
}

void TrenchManager::SetTargetTrenchPlayer(TrenchesControl* trench) {
  if (!trench) return;
  // The chosen trench gets itself as target, so its z equals the target's and its soldiers stay.
  for (TrenchesControl* entry : Trenches) entry->SetTargetTrench(entry == trench, &trench->gameObject());
  if (engine::GameObject* tower = currentTower.get())
    if (engine::GameObject* marker = LastChild(*tower)) marker->SetActive(false);
  engine::Trace::Emit("target", {{"target", "trench"}, {"index", GetTrenchIndex(trench)}});
}

void TrenchManager::SetTower(engine::GameObject* tower) {
  if (!tower) return;
  for (TrenchesControl* entry : Trenches) {
    entry->SetTargetTrench(false, tower);
    if (engine::GameObject* marker = LastChild(*tower)) marker->SetActive(true);
    currentTower = tower;
  }
  if (tutorialBehaviour) tutorialBehaviour->ClickTowerTutorial();
}

int TrenchManager::GetTrenchIndex(const TrenchesControl* trench) const {
  int index = 0;
  for (int i = 0; i < static_cast<int>(Trenches.size()); ++i)
    if (Trenches[i] == trench) index = i;
  return index;
}

}  // namespace game
