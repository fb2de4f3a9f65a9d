/*
 * Drives the enemy side with three endless coroutines that GameStart launches: Spawn asks
 * SpawnManager for soldiers, Attack polls the registered trenches, and AttackStrategy redraws the
 * threshold that Attack compares against. Start looks up the scene objects and empties the trench
 * list, so trenches have to be added after it.
 */
#include "game/battlefield/AIControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

void AIControl::Start() {
  GetComponents();
  trenchesControls.clear();
  // Integer division: with the default of 5 stages per kind, stage 7 gives 7 / 5 + 2 = 3, so kinds
  // 0 to 2.
  maxPowerfulSoldier = SaveLoadManager::GetFakeLevel() / settings.stagesPerKind + 2;
}

void AIControl::GetComponents() {
  spawn_Manager = scene().FindObjectOfType<SpawnManager>();
  gameUI = scene().FindObjectOfType<InGameUI>();
}

void AIControl::GameStart() {
  // A second start must not double the pace.
  StopCoroutine(spawn);
  StopCoroutine(attack);
  StopCoroutine(attackStrategy);
  spawn = StartCoroutine(Spawn());
  attack = StartCoroutine(Attack());
  attackStrategy = StartCoroutine(AttackStrategy());
}

void AIControl::GameEnd() { StopCoroutine(spawn); }

void AIControl::AddTrench(TrenchesControl* trench) { trenchesControls.emplace_back(trench); }

void AIControl::RemoveTrench(TrenchesControl* trench) {
  auto it = std::find_if(trenchesControls.begin(), trenchesControls.end(),
                         [trench](const engine::Ref<TrenchesControl>& t) { return t.get() == trench; });
  if (it != trenchesControls.end()) trenchesControls.erase(it);
}

// The + 1 makes thresholdMax reachable, as Range leaves out an integer upper end: 4 and 6 draw 4,
// 5 or 6.
void AIControl::ChangeStrategy() { AttackCount = engine::Random::Range(settings.thresholdMin, settings.thresholdMax + 1); }

int AIControl::SpawnBound() const {
  if (SaveLoadManager::GetFakeLevel() >= settings.lateStage) return kKinds;
  // Without a gameUI the clock counts as early, and a bound of 1 leaves kind 0 alone.
  return gameUI && gameUI->currentTime > settings.earlyClock ? maxPowerfulSoldier : 1;
}

engine::Routine AIControl::Spawn() {
  while (true) {
    co_await engine::WaitForSeconds(settings.spawnPeriod);
    int index = engine::Random::Range(0, SpawnBound());
    if (spawn_Manager) spawn_Manager->SpawnSoldier(index, false);
  }
}

engine::Routine AIControl::Attack() {
  while (true) {
    co_await engine::WaitForSeconds(settings.attackPeriod);
    // Orders never change the list, but a copy keeps this safe if one ever does.
    std::vector<engine::Ref<TrenchesControl>> held = trenchesControls;
    for (const auto& ref : held) {
      TrenchesControl* trench = ref.get();
      // The count has to exceed the threshold, so 4 needs five soldiers. AttackCount starts at 0,
      // so unless it is set, one soldier is enough until the first redraw.
      if (trench && trench->GetSoldierCount() > AttackCount && !trench->trenchesOwnerPlayer) trench->DownButtonEvent();
    }
  }
}

engine::Routine AIControl::AttackStrategy() {
  while (true) {
    co_await engine::WaitForSeconds(settings.strategyPeriod);
    ChangeStrategy();
  }
}

}  // namespace game
