#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Slider;
struct Material;
}  // namespace engine

namespace game {

class InGameUI;
class AIControl;
class TrenchesAnimatorController;
class TutorialBehaviour;
class TrenchManager;
class CameraPanning;
class SoldierMovement;

// One trench line across the field. It belongs to the side of the last soldier that entered,
// lists the soldiers inside, and sends them all on together, up or down the field. A trench the
// player holds keeps sending its soldiers toward the player's target.
class TrenchesControl : public engine::Behaviour {
 public:
  // Set by the scene.
  engine::GameObject* trenchesCanvas = nullptr;  // hold-progress display
  std::array<engine::Animator*, 3> ButtonAnimators{};  // [0] up, [1] down, [2] pass toggle
  std::array<const engine::Material*, 2> ButtonMats{};  // pass toggle look: [0] off, [1] on
  engine::Slider* FlagSlider = nullptr;
  bool trenchesOwnerPlayer = false;
  bool pass = false;  // soldiers that finish dropping in climb straight out, up the field

  void Start() override;
  void GetComponents();

  void SetTrenchesOwned(bool Owner);
  void AddSoldier(SoldierMovement* Soldier);
  void RemoveSoldier(SoldierMovement* Soldier);
  void RemoveSoldiers();
  int GetSoldierCount() const { return static_cast<int>(soldiers.size()); }
  const std::vector<engine::Ref<SoldierMovement>>& GetSoldiers() const { return soldiers; }

  // Orders, also bound to the trench's buttons.
  void UpButtonEvent();
  void DownButtonEvent();
  void PassButtonEvent();

  // The trench's world button: press and release.
  void ClickTrench();
  void MouseUpEvent();

  void SetTargetTrench(bool value, engine::GameObject* area);
  void UpdateTrench();

  engine::GameObject* GetFlag() const { return Flag; }
  engine::GameObject* GetTargetArea() const { return targetArea.get(); }

 private:
  void SendAll(int direction, int button);
  int Index() const;
  void EnumeratorStartController(engine::Routine routine);
  engine::Routine UpdateLoop();
  engine::Routine ClickWait();
  engine::Routine SliderLoad();
  bool Panning() const;

  InGameUI* gameUI = nullptr;
  AIControl* AI = nullptr;
  TrenchesControl* currentTrench = nullptr;
  TrenchesAnimatorController* trenches_Animator_Controller = nullptr;
  TutorialBehaviour* tutorial_Behaviour = nullptr;
  TrenchManager* trench_Manager = nullptr;
  CameraPanning* camPan = nullptr;
  std::vector<engine::Ref<SoldierMovement>> soldiers;
  engine::GameObject* Flag = nullptr;
  engine::Coroutine ClickRoutine;
  engine::Ref<engine::GameObject> targetArea;
};

}  // namespace game
