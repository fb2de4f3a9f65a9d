#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class SpawnManager;
class InGameUI;
class TrenchesControl;

// The computer opponent: a new enemy soldier every 5 s, its kind drawn from a range that
// widens with the stage, and enemy trenches released once they hold more than a threshold
// that is re-drawn every 15 s. It never sees the player's moves.
class AIControl : public engine::Behaviour {
 public:
  // The opponent's pace; the defaults are the tuned game, data/ai.json may restate them.
  struct Settings {
    float spawnPeriod = 5.0f;
    float attackPeriod = 0.1f;
    float strategyPeriod = 15.0f;
    float earlyClock = 45.0f;  // battle seconds before early stages send stronger kinds
    int lateStage = 15;        // from this stage on every kind comes from the first spawn
    int stagesPerKind = 5;     // early stages: one more kind every this many stages
    int thresholdMin = 4, thresholdMax = 6;  // the hold threshold, both ends included
  };
  static constexpr int kKinds = 5;

  Settings settings;

  void Start() override;
  void GetComponents();

  void GameStart();
  void GameEnd();
  void AddTrench(TrenchesControl* trench);
  void RemoveTrench(TrenchesControl* trench);
  void ChangeStrategy();

  int GetAttackCount() const { return AttackCount; }
  void SetAttackCount(int count) { AttackCount = count; }
  int GetMaxPowerfulSoldier() const { return maxPowerfulSoldier; }
  const std::vector<engine::Ref<TrenchesControl>>& GetTrenches() const { return trenchesControls; }
  // The bound (exclusive) of the next spawned soldier's kind.
  int SpawnBound() const;

 private:
  engine::Routine Spawn();
  engine::Routine Attack();
  engine::Routine AttackStrategy();

  SpawnManager* spawn_Manager = nullptr;
  InGameUI* gameUI = nullptr;
  std::vector<engine::Ref<TrenchesControl>> trenchesControls;
  int AttackCount = 0;
  int maxPowerfulSoldier = 2;
  engine::Coroutine spawn, attack, attackStrategy;
};

}  // namespace game
