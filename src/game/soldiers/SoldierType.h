#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class Rigidbody;
struct Material;
}  // namespace engine

namespace game {

// Shows the skin and gun of the soldier's kind and swaps materials for the hit flash,
// the poisoned look and the dead look; at death it lets the gun fall.
class SoldierType : public engine::Behaviour {
 public:
  // 0: the body; 1: the kind's skin (set at creation); more: parts with a dead look.
  std::vector<engine::MeshRenderer*> soldierAllMats;
  std::vector<const engine::Material*> soldierAllDeadMats;
  std::array<const engine::Material*, 2> soldierPoisonMats{nullptr, nullptr};
  const engine::Material* soldierHitMats = nullptr;
  engine::GameObject* soldierSkins = nullptr;
  engine::GameObject* soldierGuns = nullptr;
  int soldierSkinCount = 5;
  int soldierGunCount = 5;
  int soldierIndex = 0;

  std::vector<engine::GameObject*> SoldierSkins, SoldierGuns;
  engine::GameObject* ParticlePose = nullptr;
  engine::Rigidbody* gunRb = nullptr;
  engine::BoxCollider* gunColl = nullptr;
  const engine::Material* currentMat = nullptr;
  const engine::Material* currentSkinMat = nullptr;
  engine::Coroutine MatEffect;

  void GetObjects();
  void SetSoldierObjects(int Type);
  void HitEffect();
  void SetPoisonEffect(bool value);
  void CloseSkin();
  void DeadMatEffect();

  engine::Routine HitEffectRoutine();
};

}  // namespace game
