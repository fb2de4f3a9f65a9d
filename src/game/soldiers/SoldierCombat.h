#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace engine {
class EffectPool;
class GameObject;
class Slider;
}  // namespace engine

namespace game {

class SoldierBehaviour;

// A soldier's combat values and health: computed once at creation from the kind's base
// values and a level bonus; health loss, the health bar, the shot and death effects.
class SoldierCombat : public engine::Behaviour {
  // What a shot reads comes first: of the soldier hit, the line after the object's first;
  // of the one that fires, that line and the next (the effect).
 public:
  float damageValue = 0.0f;
  float attackValue = 0.0f;
  float healthValue = 0.0f;
  float maxHealth = 0.0f;
  float defenceValue = 0.0f;
  bool inTrench = false;

  SoldierBehaviour* soldier_Behaviour = nullptr;
  engine::GameObject* healthCanvas = nullptr;
  engine::Slider* healthSlider = nullptr;

 private:
  engine::EffectPool* effects_ = nullptr;

 public:
  std::shared_ptr<const engine::Template> GunParticle;
  std::shared_ptr<const engine::Template> DamageParticle, BloodParticle;
  std::vector<float> damageValues, defenceValues, healthValues, attackValues;
  std::array<engine::GameObject*, 2> FirethrowerParticles{nullptr, nullptr};

  void Start() override;

  void SetValues(int soldierIndex, bool side);
  void AttackEnemy();
  int GetDamage() const;
  void CalculateHealth(float EnemyAttackValue);
  void SetHealthBar();
  void GunEffect(engine::GameObject* GunParticlePose);
  void FlamethrowerEffectSet(bool Open);
  void Dead();

 private:
  void ShakeOnDeath();
  // Shot and death effects come from the scene's pool: one per shot would pile up otherwise.
  engine::EffectPool& Effects();
};

}  // namespace game
