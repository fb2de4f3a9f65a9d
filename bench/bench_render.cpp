// Frames of a battle in an offscreen window on the software GL renderer: a stage-1 battle as
// the autoplayer plays it, and a crowd of soldiers on both sides; the whole frame (game and
// drawing) and the drawing alone, with what was drawn as counters. BULWARK_RENDER_JSON names
// a render settings file to time instead of data/render.json (card art beside it), to compare
// looks in runs side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/SimCommand.h"
#include "app/SimPlayer.h"
#include "app/StartupServices.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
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
// Battle seconds the autoplayer plays before the typical frames are timed: both armies are
// out and fighting over the middle trenches by then.
constexpr float kTypicalAfter = 40.0f;

struct Battle {
  testing_support::TempDir dir;
  std::unique_ptr<platform::WindowBackend> backend;
  std::unique_ptr<app::StartupServices> services;
  std::unique_ptr<engine::Application> loop;
  std::unique_ptr<app::SimPlayer> player;

  // `played`: the autoplayer plays the battle from its start tap; otherwise one tap starts it
  // and nobody plays. Without `shadows`: the reference for what the light's shadows cost.
  Battle(int width, int height, bool played, bool shadows = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Random::InitState(3);
    platform::WindowBackendOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.resizable = false;
    o.window.vsync = false;
    o.fixedStep = true;
    const char* look = std::getenv("BULWARK_RENDER_JSON");
    o.renderSettingsFile = look && *look ? look : content::DefaultContentDir() + "/render.json";
    if (!shadows) o.renderSettingsFile = WithoutShadows(o.renderSettingsFile);
    backend = std::make_unique<platform::WindowBackend>(o);
    services = app::StartupServices::Start(dir.path().string());
    content::RegisterGameScenes(content::DefaultContentDir());
    app::PrepareStoreForStage(1, false);
    engine::SceneManager::LoadImmediately(content::kFirstBattleScene);
    loop = std::make_unique<engine::Application>(*backend);
    if (played) {
      player = app::MakeSimPlayer("auto");
      while (Clock() < kTypicalAfter) Play();
      return;
    }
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
  // A copy of the render settings (and the card art beside them) with shadows off.
  std::string WithoutShadows(const std::string& file) {
    const std::filesystem::path from(file), to = dir.path() / "look";
    std::filesystem::create_directories(to);
    std::filesystem::copy_file(from.parent_path() / "icons.json", to / "icons.json");
    nlohmann::json j = nlohmann::json::parse(std::ifstream(from));
    j["shadows"]["enabled"] = false;
    std::ofstream(to / "render.json") << j.dump();
    return (to / "render.json").string();
  }
  float Clock() {
    auto* ui = scene().FindObjectOfType<game::InGameUI>();
    return ui ? ui->currentTime : 0.0f;
  }
  void Play() {
    if (player) player->OnFrame(scene(), backend->inputScript());
    loop->Step();
  }
  int Living() {
    int alive = 0;
    for (game::SoldierBehaviour* s : scene().FindObjectsOfType<game::SoldierBehaviour>()) alive += !s->isDead;
    return alive;
  }
  // Tops both sides up to kPerSide living soldiers.
  void TopUp() {
    auto* spawner = scene().FindObjectOfType<game::SpawnManager>();
    int alive[2] = {0, 0};
    for (game::SoldierBehaviour* s : scene().FindObjectsOfType<game::SoldierBehaviour>())
      if (!s->isDead) ++alive[s->soldier_Side ? 0 : 1];
    for (int side = 0; side < 2; ++side)
      for (int i = alive[side]; i < kPerSide; ++i) spawner->SpawnSoldier(i % 2, side == 0);
  }
  // Draw calls and triangles summed over the timed frames: the shadow map is not redrawn in
  // every frame, so the last frame's figures alone would not show the mean.
  double draws = 0, triangles = 0;
  void Tally() {
    draws += backend->drawStats().drawCalls;
    triangles += backend->drawStats().triangles;
  }
  void Count(benchmark::State& state) {
    const platform::SceneDrawStats& s = backend->drawStats();
    state.counters["soldiers"] = Living();
    state.counters["meshes"] = s.meshes;
    state.counters["particles"] = s.particles;
    state.counters["shadowCasters"] = s.shadowCasters;
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
    state.counters["lowSoldiers"] = s.lowSoldiers;
    state.counters["culled"] = s.culled;
  }
};

// Arguments: width, height, shadows (1: the window's look, on a software renderer too) or
// none (0).
void BM_TypicalBattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, state.range(2) != 0);
  for (auto _ : state) {
    battle.Play();
    battle.Tally();
  }
  battle.Count(state);
}
BENCHMARK(BM_TypicalBattleFrame)->Args({540, 960, 1})->Args({540, 960, 0})->Unit(benchmark::kMillisecond)->Iterations(240);

void BM_TypicalBattleDrawOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true, state.range(2) != 0);
  for (auto _ : state) {
    battle.backend->Draw(battle.scene());
    battle.backend->EndFrame();
    battle.Tally();
  }
  battle.Count(state);
}
BENCHMARK(BM_TypicalBattleDrawOnly)->Args({540, 960, 1})->Args({540, 960, 0})->Unit(benchmark::kMillisecond)->Iterations(240);

void BM_CrowdFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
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
    battle.Tally();
  }
  battle.Count(state);
}
BENCHMARK(BM_CrowdFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_CrowdDrawOnly(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  battle.TopUp();
  for (int i = 0; i < 30; ++i) battle.loop->Step();
  for (auto _ : state) {
    battle.backend->Draw(battle.scene());
    battle.backend->EndFrame();
    battle.Tally();
  }
  battle.Count(state);
}
BENCHMARK(BM_CrowdDrawOnly)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
