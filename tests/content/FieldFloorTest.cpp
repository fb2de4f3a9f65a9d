#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battlefield/SpawnManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierType.h"
#include "support/BattleFixture.h"

namespace {

using engine::Vector3;

class FieldFloorTest : public testing_support::BattleFixture {};

struct Fallen {
  float lowest = 1e9f, highest = -1e9f, meanZ = 0.0f;
};

Fallen PartsOf(game::SoldierBehaviour& s) {
  Fallen f;
  const auto& parts = s.soldier_Ragdoll->ragdollgo;
  for (engine::GameObject* p : parts) {
    const Vector3 at = p->transform().position();
    f.lowest = std::min(f.lowest, at.y);
    f.highest = std::max(f.highest, at.y);
    f.meanZ += at.z / static_cast<float>(parts.size());
  }
  return f;
}

// Green Meadow: trenches at z 14, 30 and 46. Two soldiers fall on the open field, one of
// each side; one runs from the base into the first trench, where soldiers stand a unit down,
// and falls there. Each is pushed back toward its own base.
TEST_F(FieldFloorTest, TheFallenLieOnTheFieldOrInTheDitchPushedBackTowardTheirBase) {
  LoadBattle(2);
  auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
  ASSERT_NE(spawner, nullptr);
  struct Case {
    bool side, walks;
    Vector3 at;
    float floor;
  } cases[] = {{true, false, {2.0f, 0.0f, 8.0f}, 0.0f},
               {false, false, {-2.0f, 0.0f, 22.0f}, 0.0f},
               {true, true, {}, -1.0f}};
  std::vector<game::SoldierBehaviour*> soldiers;
  for (const Case& c : cases) {
    game::SoldierBehaviour* s = spawner->SpawnSoldier(0, c.side);
    if (!c.walks) {
      s->soldier_Movement->setEnabled(false);  // stands where it is put
      s->transform().setPosition(c.at);
    }
    soldiers.push_back(s);
  }
  Run(9.0);
  ASSERT_FLOAT_EQ(soldiers[2]->transform().position().y, -1.0f) << "not in the trench yet";
  std::vector<float> startZ;
  for (game::SoldierBehaviour* s : soldiers) {
    startZ.push_back(PartsOf(*s).meanZ);
    s->Dead();
  }
  Run(1.5);  // removed at 2 s
  for (size_t i = 0; i < soldiers.size(); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const Fallen f = PartsOf(*soldiers[i]);
    EXPECT_GT(f.lowest, c.floor - 0.05f) << "a part fell through the floor";
    EXPECT_LT(f.highest, c.floor + 1.0f) << "the body is still standing";  // a head stands at 1.8
    const float back = c.side ? startZ[i] - f.meanZ : f.meanZ - startZ[i];
    EXPECT_GT(back, 0.15f) << "not pushed back toward its base";
    // The rifleman's helmet (at 1.93 on a standing soldier) went down with the head.
    EXPECT_LT(soldiers[i]->soldier_Type->SoldierSkins[0]->transform().position().y, c.floor + 1.5f);
  }
}

// Nobody watching: the body keeps the pose it fell in, its parts and its gun never join the
// physics world, and it is removed on time all the same.
TEST_F(FieldFloorTest, UnseenTheFallenStayAsTheyStoodOutOfThePhysics) {
  const engine::Presentation::Scope unseen(false);
  LoadBattle(2);
  auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
  game::SoldierBehaviour* s = spawner->SpawnSoldier(0, true);
  s->soldier_Movement->setEnabled(false);
  s->transform().setPosition({2.0f, 0.0f, 8.0f});
  Run(1.0);
  const Fallen before = PartsOf(*s);
  const engine::Ref<engine::GameObject> body(&s->gameObject());
  s->Dead();
  Run(1.0);
  const Fallen after = PartsOf(*s);
  EXPECT_FLOAT_EQ(after.lowest, before.lowest);
  EXPECT_FLOAT_EQ(after.highest, before.highest);
  for (engine::GameObject* p : s->soldier_Ragdoll->ragdollgo)
    EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->enabled());
  EXPECT_FALSE(s->soldier_Type->gunRb->enabled());
  Run(1.1);
  EXPECT_FALSE(body) << "not removed at 2 s";
}

}  // namespace
