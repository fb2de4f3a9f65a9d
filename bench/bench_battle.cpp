// Battles in the open: N soldiers per side, every kind, spread over 24 lanes. One iteration
// is one whole 1/60 s frame of logic and physics (scans, routines, animators, shots, effects),
// drawing excluded. Soldiers are made hard to kill so the fight stays at full strength.
//  - BM_BattleFrame: facing ranks 3 units apart all along the field, every soldier in a
//    fight and the crowd as dense at any N (the cost of the code per soldier).
//  - BM_BattleCrowdFrame: the two armies start 10 units apart in the middle of battlefield 1
//    and pile into one front, so the crowd at the front grows with N. Measured once the last
//    rank has come up (a deep army takes a few seconds more), so every N is timed at the front.
//  - BM_BattleMarchFrame: both armies march, in the crowd's columns, away beyond either end of
//    the field, where nothing stops them: every soldier walks in every measured frame.
//  - BM_BattleUnload: the whole scene of a ranks battle destroyed at once (manual time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/BattlefieldLayout.h"
#include "content/SoldierTemplates.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battlefield/SpawnManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierMovement.h"
#include "support/EngineFixture.h"

namespace {

std::string DataDir() {
  const char* dir = std::getenv("BULWARK_DATA");
  return dir ? dir : "data";
}

enum class Layout { Ranks, Crowd, March };

struct Battle {
  Battle(int perSide, Layout layout) {
    engine::Time::Reset();
    engine::PlayerPrefs::SetStore(&prefs);
    engine::Random::InitState(7);
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::Register(0, "bench", [](engine::Scene&) {});
    engine::Scene& scene = engine::SceneManager::LoadImmediately(0);
    const std::string data = DataDir();
    content::BattlefieldLayout field = content::LoadBattlefieldLayout(data + "/battlefields/1.json");
    auto* spawner = content::BuildSpawner(scene, field, data).GetComponent<game::SpawnManager>();
    app.Step();
    for (int i = 0; i < perSide; ++i) {
      for (bool side : {true, false}) {
        game::SoldierBehaviour* s = spawner->SpawnSoldier(i % 5, side);
        float x = static_cast<float>(i % 24) * 0.5f - 6.0f;
        float rank = static_cast<float>(i / 24);
        float z = 0.0f;
        switch (layout) {
          case Layout::Ranks: z = rank * 6.0f + (side ? 0.0f : 3.0f); break;
          case Layout::Crowd: z = side ? 21.0f - rank * 0.8f : 31.0f + rank * 0.8f; break;
          // Past the far end of the field from its own side, walking on away from it.
          case Layout::March: z = side ? field.end + 4.0f + rank * 0.8f : field.start - 4.0f - rank * 0.8f; break;
        }
        s->transform().setPosition({x, 0.0f, z});
        s->soldier_Movement->firstMove = false;
        s->soldier_Combat->healthValue = s->soldier_Combat->maxHealth = 1e9f;
        soldiers.push_back(s);
      }
    }
    for (int i = 0; i < 180; ++i) app.Step();  // the lines meet and the shooting starts
    if (layout == Layout::Crowd)
      for (int i = 0; i < 1800 && Walking() > 0; ++i) app.Step();
  }
  int Walking() const {
    int n = 0;
    for (const game::SoldierBehaviour* s : soldiers) n += s->soldier_Movement->move ? 1 : 0;
    return n;
  }
  ~Battle() {
    engine::SceneManager::Unload();
    engine::SceneManager::ClearRegistry();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Physics::ResetLayerCollisions();
    engine::Time::Reset();
  }
  std::vector<game::SoldierBehaviour*> soldiers;
  engine::MemoryPreferenceStore prefs;
  testing_support::FixedStepBackend backend;
  engine::Application app{backend};
};

void Run(benchmark::State& state, Layout layout) {
  auto battle = std::make_unique<Battle>(static_cast<int>(state.range(0)), layout);
  const int walkingBefore = battle->Walking();
  for (auto _ : state) battle->app.Step();
  state.counters["soldiers"] = static_cast<double>(2 * state.range(0));
  // The soldiers on the move as the measured frames begin and as they end.
  state.counters["walking"] = walkingBefore;
  state.counters["walkingAfter"] = battle->Walking();
}

void BM_BattleUnload(benchmark::State& state) {
  for (auto _ : state) {
    auto battle = std::make_unique<Battle>(static_cast<int>(state.range(0)), Layout::Ranks);
    const auto start = std::chrono::steady_clock::now();
    engine::SceneManager::Unload();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["soldiers"] = static_cast<double>(2 * state.range(0));
}

void BM_BattleFrame(benchmark::State& state) { Run(state, Layout::Ranks); }
void BM_BattleCrowdFrame(benchmark::State& state) { Run(state, Layout::Crowd); }
void BM_BattleMarchFrame(benchmark::State& state) { Run(state, Layout::March); }
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_BattleCrowdFrame)->Arg(50)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_BattleMarchFrame)->Arg(50)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_BattleUnload)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
