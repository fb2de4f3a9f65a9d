#include "game/battlefield/TrenchManager.h"

#include "game/battlefield/TrenchesControl.h"

#include "engine/core/GameObject.h"

namespace game {

void TrenchManager::Start() {}
void TrenchManager::Collect() {}
void TrenchManager::SetTargetTrenchPlayer(TrenchesControl* trench) { (void)trench; }
void TrenchManager::SetTower(engine::GameObject* tower) { currentTower = tower; }
int TrenchManager::GetTrenchIndex(const TrenchesControl* trench) const {
  int index = 0;
  for (int i = 0; i < static_cast<int>(Trenches.size()); ++i)
    if (Trenches[i] == trench) index = i;
  return index;
}

}  // namespace game
