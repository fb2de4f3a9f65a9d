#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierFixture.h"

namespace {

using engine::Vector3;
using game::SoldierBehaviour;

class SoldierCombatTest : public testing_support::SoldierFixture {};

TEST_F(SoldierCombatTest, CombatValuesGrowWithTheCardLevelForThePlayerAndTheStageForTheEnemy) {
  struct Case {
    bool side;
    int kind, cardLevel, stage, bonus;
  } cases[] = {
      {true, 0, 3, 20, 3}, {true, 4, 0, 20, 0}, {false, 1, 9, 1, 0}, {false, 3, 0, 3, 0},
      {false, 2, 0, 4, 1}, {false, 2, 0, 7, 1}, {false, 2, 0, 8, 2}, {false, 4, 0, 11, 2},
  };
  for (const Case& c : cases) {
    game::SaveLoadManager::SetCardUpgradedLevel(true, c.kind, c.cardLevel);
    engine::PlayerPrefs::SetInt("fakeLevel", c.stage);
    SoldierBehaviour& s = Spawn(c.kind, c.side, {0, 0, 20});
    const game::SoldierCombat& k = *s.soldier_Combat;
    size_t i = static_cast<size_t>(c.kind);
    float L = static_cast<float>(c.bonus);
    EXPECT_FLOAT_EQ(k.damageValue, k.damageValues[i] + L)
        << c.side << " kind " << c.kind << " stage " << c.stage;
    EXPECT_FLOAT_EQ(k.defenceValue, k.defenceValues[i] + L)
        << c.side << " kind " << c.kind << " stage " << c.stage;
    EXPECT_FLOAT_EQ(k.attackValue, k.attackValues[i] + L)
        << c.side << " kind " << c.kind << " stage " << c.stage;
    EXPECT_FLOAT_EQ(k.healthValue, k.healthValues[i] + 3 * L)
        << c.side << " kind " << c.kind << " stage " << c.stage;
    EXPECT_FLOAT_EQ(k.maxHealth, k.healthValue);
    s.Dead();
  }
}

TEST_F(SoldierCombatTest, TowerDamageIsTheDamageValueRoundedDown) {
  SoldierBehaviour& s = Spawn(0, true, layout_.enemyTower - Vector3(0, 0, 4));
  s.soldier_AnimatorController->anim->speed = 0.0f;
  StepSeconds(0.6);
  ASSERT_EQ(s.tower_Behaviour.get(), enemyTower_);
  s.soldier_Combat->damageValue = 4.9f;
  EXPECT_EQ(s.soldier_Combat->GetDamage(), 4);
  int before = enemyTower_->GetCurrentHealth();
  s.soldier_Combat->AttackEnemy();
  EXPECT_EQ(enemyTower_->GetCurrentHealth(), before - 4);
}

TEST_F(SoldierCombatTest, ExactlyZeroKillsAHundredthLeftFlashesAndTheBarShowsOnlyAfterALoss) {
  SoldierBehaviour& dies = Spawn(0, true, {-3, 0, 20});
  SoldierBehaviour& lives = Spawn(0, true, {3, 0, 20});
  float full = Health(dies);
  EXPECT_FALSE(dies.soldier_Combat->healthCanvas->activeSelf());
  dies.Defence(0.0f, full);
  EXPECT_TRUE(dies.isDead);
  EXPECT_EQ(Health(dies), 0.0f);
  EXPECT_FALSE(dies.soldier_Combat->healthCanvas->activeSelf()) << "hidden again at death";

  lives.Defence(0.0f, full - 0.01f);
  EXPECT_FALSE(lives.isDead);
  EXPECT_TRUE(lives.soldier_Combat->healthCanvas->activeSelf());
  EXPECT_NEAR(lives.soldier_Combat->healthSlider->value(), 0.01f / full, 1e-4f);
  EXPECT_EQ(BodyMaterial(lives), lives.soldier_Type->soldierHitMats);
  StepSeconds(0.1);
  EXPECT_EQ(BodyMaterial(lives), lives.soldier_Type->soldierPoisonMats[0])
      << "back to its body after the flash";
}

TEST_F(SoldierCombatTest, FlamethrowerFlameBurnsOnlyWhileAttacking) {
  SoldierBehaviour& f = Spawn(4, true, {0, 0, 20});
  SoldierBehaviour& target = Spawn(0, false, {0, 0, 22});
  target.soldier_AnimatorController->anim->speed = 0.0f;
  auto flames = f.soldier_Combat->FirethrowerParticles;
  EXPECT_FALSE(flames[0]->activeInHierarchy());
  EXPECT_TRUE(flames[1]->activeInHierarchy());
  StepSeconds(0.7);
  ASSERT_EQ(f.enemy_Behaviour.get(), &target);
  EXPECT_TRUE(flames[0]->activeInHierarchy());
  EXPECT_FALSE(flames[1]->activeInHierarchy());
  target.transform().setPosition({0, 0, 50});
  StepSeconds(0.1);
  EXPECT_FALSE(flames[0]->activeInHierarchy());
  EXPECT_TRUE(flames[1]->activeInHierarchy());
}

}  // namespace
