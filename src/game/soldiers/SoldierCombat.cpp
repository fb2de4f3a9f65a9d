/*
 * Keeps a soldier's combat numbers and acts on their changes. SetValues fills them from per-index
 * tables plus a level bonus. A hit then takes two calls in order: CalculateHealth subtracts, and
 * SetHealthBar acts on the result, with a hit effect or, at zero, the soldier's death. Shots go
 * the other way, from AttackEnemy through SoldierBehaviour to the target.
 */
#include "game/soldiers/SoldierCombat.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/EffectPool.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraShake.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"

namespace game {
namespace {
// An index outside the table gives 0, so such a soldier gets its level bonus alone.
float At(const std::vector<float>& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0.0f;
}
}  // namespace

void SoldierCombat::Start() { soldier_Behaviour = gameObject().GetComponent<SoldierBehaviour>(); }

// A stage level of 10 gives 2.5, floored to 2, so an enemy gains 2 on each value but 6 on health.
void SoldierCombat::SetValues(int soldierIndex, bool side) {
  // Player soldiers grow with their card; the enemy's (and every tower guard) with the stage.
  int L = side ? SaveLoadManager::GetCardUpgradedLevel(true, soldierIndex)
               : static_cast<int>(std::floor(SaveLoadManager::GetFakeLevel() * 0.25));
  float bonus = static_cast<float>(L);
  damageValue = At(damageValues, soldierIndex) + bonus;
  defenceValue = At(defenceValues, soldierIndex) + bonus;
  healthValue = At(healthValues, soldierIndex) + 3.0f * bonus;
  attackValue = At(attackValues, soldierIndex) + bonus;
  // Taken after the bonus, so the health bar starts full.
  maxHealth = healthValue;
}

void SoldierCombat::AttackEnemy() {
  if (!soldier_Behaviour) soldier_Behaviour = gameObject().GetComponent<SoldierBehaviour>();
  if (soldier_Behaviour) soldier_Behaviour->Attack(damageValue, attackValue);
}

int SoldierCombat::GetDamage() const { return static_cast<int>(std::floor(damageValue)); }

// The health bar stays hidden while health equals its maximum. Health may fall below zero here;
// SetHealthBar has to follow to clamp it and trigger death.
void SoldierCombat::CalculateHealth(float EnemyAttackValue) {
  healthValue -= EnemyAttackValue;
  if (healthCanvas) healthCanvas->SetActive(healthValue != maxHealth);
}

void SoldierCombat::SetHealthBar() {
  if (!soldier_Behaviour) soldier_Behaviour = gameObject().GetComponent<SoldierBehaviour>();
  if (healthValue <= 0.0f) {
    healthValue = 0.0f;
    if (soldier_Behaviour) soldier_Behaviour->Dead();
    float a = static_cast<float>(engine::Random::Range(-40, 40)) / 100.0f;
    float b = static_cast<float>(engine::Random::Range(-20, 20)) / 10.0f;
    // The effects are scattered around the soldier, by at most 0.4 sideways and 2 up or down.
    engine::Vector3 point = transform().position() + engine::Vector3(a, b, 0.0f);
    if (DamageParticle) Effects().Play(DamageParticle, point, DamageParticle->rotation);
    if (BloodParticle) Effects().Play(BloodParticle, point, BloodParticle->rotation);
    ShakeOnDeath();
  } else if (soldier_Behaviour) {
    soldier_Behaviour->HitEffect();
  }
  if (healthSlider && maxHealth > 0.0f) healthSlider->setValue(healthValue / maxHealth);
}

void SoldierCombat::GunEffect(engine::GameObject* GunParticlePose) {
  if (!GunParticle || !GunParticlePose) return;
  Effects().Play(GunParticle, GunParticlePose->transform().position(), GunParticlePose->transform().rotation());
}

engine::EffectPool& SoldierCombat::Effects() {
  if (!effects_) effects_ = &scene().System<engine::EffectPool>();
  return *effects_;
}

void SoldierCombat::FlamethrowerEffectSet(bool Open) {
  if (FirethrowerParticles[0]) FirethrowerParticles[0]->SetActive(Open);
  // The second object is the counterpart of the first: it shows exactly while the flame is off.
  if (FirethrowerParticles[1]) FirethrowerParticles[1]->SetActive(!Open);
}

void SoldierCombat::Dead() {
  if (healthCanvas) healthCanvas->SetActive(false);
}

void SoldierCombat::ShakeOnDeath() {
  // The scene's one shake component, on the camera rig; a scene without a camera has none.
  if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(1.2f, 0.2f);
}

}  // namespace game
