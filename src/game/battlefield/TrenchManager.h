#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TrenchesControl;
class TutorialBehaviour;

// The common parent of a battle's trench lines: hands the player's target to every trench.
class TrenchManager : public engine::Behaviour {
 public:
  void Start() override;

  void SetTargetTrenchPlayer(TrenchesControl* trench);
  void SetTower(engine::GameObject* tower);
  // The last index holding the trench; 0 when it is not listed.
  int GetTrenchIndex(const TrenchesControl* trench) const;

  const std::vector<TrenchesControl*>& GetTrenches() const { return Trenches; }
  engine::GameObject* GetCurrentTower() const { return currentTower.get(); }

 private:
  std::vector<TrenchesControl*> Trenches;
  engine::Ref<engine::GameObject> currentTower;
  TutorialBehaviour* tutorialBehaviour = nullptr;
};

}  // namespace game
