#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Slider;
struct Material;
}  // namespace engine

namespace game {

class InGameUI;
class CameraPanning;
class TrenchManager;
class SoldierBehaviour;

// One side's tower at its end of the field. Enemy soldiers wear it down; the first tower to
// fall below zero ends the level with three blasts and breaks into pieces. Holding a touch on
// it for a second makes it the target of every trench the player holds.
class TowerBehaviour : public engine::Behaviour {
 public:
  // Set by the scene.
  bool side = true;  // true: the player's tower
  int startHealth = 50;
  engine::GameObject* towerCanvas = nullptr;  // health bar canvas
  engine::Slider* healthSlider = nullptr;
  std::array<const engine::Material*, 2> towerMats{};  // [0] normal, [1] hit flash
  engine::Template decalParticle, dirtParticle, explosionParticle;
  engine::GameObject* towerPieces = nullptr;  // hidden until the break; first 20 children have bodies
  engine::Ref<SoldierBehaviour> towerSoldier;
  engine::GameObject* trenchesCanvas = nullptr;  // hold-to-target display
  engine::Slider* FlagSlider = nullptr;

  void Start() override;
  void GetComponents();

  // A soldier's hit, its damage value rounded down.
  void TakeDamage(int damage);
  // The tower's world button: press and release.
  void SetTargetTower();
  void MouseUpEvent();
  void LevelEnd();

  int GetTotalHealth() const { return totalHealth; }
  int GetCurrentHealth() const { return currentHealth; }
  bool IsBroken() const { return broken; }
  // The target flag: the tower's last child.
  engine::GameObject* GetFlag() const;

 private:
  engine::Routine TowerDestroy();
  void TowerFinisherBombs(bool LastBomb, int number);
  void TowerPieceExplosion(engine::Vector3 BombPose);
  engine::Routine HitEffect();
  engine::Routine HoldToTarget();
  void SpawnAt(const engine::Template& t, engine::Vector3 p);

  int totalHealth = 50;
  int currentHealth = 50;
  bool broken = false;
  engine::MeshRenderer* towerMesh = nullptr;
  InGameUI* gameUI = nullptr;
  CameraPanning* camPan = nullptr;
  TrenchManager* trenchManager = nullptr;
  engine::Coroutine EffectRoutine;
  engine::Coroutine ClickRoutine;
};

}  // namespace game
