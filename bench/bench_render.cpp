// Frames of a battle in an offscreen window on the software GL renderer, with a crowd of
// soldiers on both sides: the whole frame (game and drawing) and the drawing alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/SimCommand.h"
#include "app/StartupServices.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "platform/render/SceneRenderer.h"
#include "platform/window/WindowBackend.h"
#include "support/TempDir.h"

namespace {

constexpr int kPerSide = 250;

struct Battle {
  testing_support::TempDir dir;
  std::unique_ptr<platform::WindowBackend> backend;
  std::unique_ptr<app::StartupServices> services;
  std::unique_ptr<engine::Application> loop;

  Battle(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Time::Reset();
    engine::Input::Reset();
    platform::WindowBackendOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.resizable = false;
    o.window.vsync = false;
    o.fixedStep = true;
    o.renderSettingsFile = content::DefaultContentDir() + "/render.json";
    backend = std::make_unique<platform::WindowBackend>(o);
    services = app::StartupServices::Start(dir.path().string());
    content::RegisterGameScenes(content::DefaultContentDir());
    app::PrepareStoreForStage(1, false);
    engine::SceneManager::LoadImmediately(content::kFirstBattleScene);
    loop = std::make_unique<engine::Application>(*backend);
    // Start the fight and let the fly-in land.
    for (int i = 0; i < 30; ++i) loop->Step();
    backend->inputScript().Tap(engine::InputTime::Frame(engine::Time::frameCount() + 1),
                               {width * 0.5f, height * 0.5f});
    for (int i = 0; i < 60 * 6; ++i) loop->Step();
  }
  ~Battle() {
    engine::SceneManager::Unload();
    engine::SceneManager::ClearRegistry();
  }
  engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
  // Tops both sides up to kPerSide living soldiers.
  int TopUp() {
    auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
    int alive[2] = {0, 0};
    for (game::SoldierBehaviour* s : scene().FindObjectsOfType<game::SoldierBehaviour>()) 
      if (!s->isDead) ++alive[s->soldier_Side ? 0 : 1];
    for (int side = 0; side < 2; ++side)
      for (int i = alive[side]; i < kPerSide; ++i) spawner->SpawnSoldier(i % 2, side == 0);
    return alive[0] + alive[1];
  }
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  battle.TopUp();
  battle.loop->Step();
  int i = 0;
  for (auto _ : state) {
    if (++i % 30 == 0) {
      state.PauseTiming();
      battle.TopUp();
      state.ResumeTiming();
    }
    battle.loop->Step();
  }
  state.counters["soldiers"] = static_cast<double>(battle.TopUp());
}
BENCHMARK(BM_BattleFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_BattleDrawOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  battle.TopUp();
  for (int i = 0; i < 30; ++i) battle.loop->Step();
  for (auto _ : state) {
    battle.backend->Draw(battle.scene());
    battle.backend->EndFrame();
  }
  state.counters["soldiers"] = static_cast<double>(battle.TopUp());
  state.counters["meshes"] = battle.backend->drawStats().meshes;
  state.counters["particles"] = battle.backend->drawStats().particles;
  state.counters["shadowCasters"] = battle.backend->drawStats().shadowCasters;
  state.counters["draws"] = battle.backend->drawStats().drawCalls;
}
BENCHMARK(BM_BattleDrawOnly)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
