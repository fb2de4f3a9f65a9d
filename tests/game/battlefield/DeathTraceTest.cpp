/*
 * Checks what the trace records about a death: who died, what killed them and for which side. One
 * battle produces three causes in turn, a soldier's attack, the clearing of a side at the end and
 * the fall of a tower. Deaths then closes the trace and parses it line by line, keeping death
 * events in the order they were written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Trace.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "support/BattleFixture.h"
#include "support/TempDir.h"

namespace {

using game::SoldierBehaviour;

class DeathTraceTest : public testing_support::BattleFixture {
 protected:
  std::vector<nlohmann::json> Deaths() {
    engine::Trace::Close();
    std::vector<nlohmann::json> out;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j["ev"] == "death") out.push_back(j);
    }
    return out;
  }
  testing_support::TempDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in declaration
  // order.
  std::string path_ = (dir_ / "trace.jsonl").string();
};

TEST_F(DeathTraceTest, ADeathNamesTheKillersKindAndSideAndAGuardTheSideItGuards) {
  LoadBattle();
  ASSERT_TRUE(engine::Trace::Open(path_, nullptr));
  auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
  SoldierBehaviour* shooter = spawner->SpawnSoldier(1, true);
  SoldierBehaviour* victim = spawner->SpawnSoldier(3, false);
  // The target is assigned by hand, so the attack does not depend on the soldiers meeting first.
  shooter->enemy_Behaviour = victim;
  shooter->Attack(0.0f, 1.0e6f);
  spawner->KillAllSoldiers(true);  // the shooter goes as a loser at the end
  for (game::TowerBehaviour* tower : scene().FindObjectsOfType<game::TowerBehaviour>())
    if (!tower->side) tower->TakeDamage(1000000);
  Run(5.0);  // the three blasts, the last of which breaks the tower

  const std::vector<nlohmann::json> deaths = Deaths();
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(deaths.size(), 3u);
  EXPECT_EQ(deaths[0]["side"], "enemy");
  EXPECT_EQ(deaths[0]["kind"], 3);
  EXPECT_EQ(deaths[0]["killer"], "soldier");
  EXPECT_EQ(deaths[0]["killer_kind"], 1);
  EXPECT_EQ(deaths[0]["killer_side"], "player");
  EXPECT_FALSE(deaths[0].contains("guards"));
  EXPECT_EQ(deaths[1]["side"], "player");
  EXPECT_EQ(deaths[1]["killer"], "battle_end");
  EXPECT_EQ(deaths[1]["killer_side"], "enemy");
  int guards = 0;
  for (const nlohmann::json& d : deaths)
    if (d.contains("guards")) {
      ++guards;
      EXPECT_EQ(d["killer"], "tower_fall");
      EXPECT_EQ(d["guards"], "enemy");
      EXPECT_EQ(d["killer_side"], "player");
    }
  // Exactly one death carries the guards field, so an ordinary soldier's record must not have it.
  EXPECT_EQ(guards, 1);
}

}  // namespace
