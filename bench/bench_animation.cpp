// Per-frame cost of a battlefield's worth of soldier animators and of deriving a busy
// particle effect's particles for drawing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Times two kinds of animated content frame by frame, with a fixed clock of 1/60 s so that each
// iteration advances the game by the same amount. Both benchmarks reset the shared time and scene
// registry, load an empty registered scene, fill it by hand, and only then let an Application step
// it inside the timed loop. The scene owns the objects behind the kept pointers and references, so
// it is unloaded last.
class Frames : public Backend {
 public:
  double BeginFrame() override { return 1.0 / 60.0; }
};

class Sink : public Component {
 public:
  // Answers true to every message without reading it, so handling one adds next to nothing to the
  // measured time.
  bool OnMessage(std::string_view) override { return true; }
};

void BM_SoldierAnimators(benchmark::State& state) {
  Time::Reset();
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "bench", [](Scene&) {});
  Scene& scene = SceneManager::LoadImmediately(0);
  auto controller = AnimatorController::Load(std::string(BULWARK_DATA_DIR_DEFAULT) + "/animators/soldier.json");
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& go = scene.CreateGameObject("soldier");
    go.AddComponent<Sink>();
    Animator& a = go.AddComponent<Animator>();
    a.setController(controller);
    animators.push_back(&a);
  }
  Frames frames;
  Application app(frames);
  int frame = 0;
  for (auto _ : state) {
    // Soldiers switch between running and attacking now and then, as in a battle.
    Animator& a = *animators[static_cast<size_t>(frame) % animators.size()];
    // Only one soldier is touched per frame. Frame 0 sets both flags, frame 1 clears both, frame 2
    // leaves only attack and frame 3 only run.
    a.SetBool("attack", frame % 2 == 0);
    a.SetBool("run", frame % 3 == 0);
    app.Step();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  SceneManager::Unload();
}
BENCHMARK(BM_SoldierAnimators)->Arg(100)->Arg(500);

void BM_ParticlesForDrawing(benchmark::State& state) {
  Time::Reset();
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "bench", [](Scene&) {});
  Scene& scene = SceneManager::LoadImmediately(0);
  ParticleSystem& ps = scene.CreateGameObject("smoke").AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.emissionRate = 200.0f;
  ps.startLifetime = 2.0f;  // about 400 alive
  Frames frames;
  Application app(frames);
  std::vector<ParticleSystem::Particle> out;
  for (auto _ : state) {
    app.Step();
    ps.GetParticles(out);
    benchmark::DoNotOptimize(out.data());
  }
  // The size is that of the last frame's list, so the item rate counts the frames in which the
  // effect was still filling up as if they were full.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(out.size()));
  SceneManager::Unload();
}
BENCHMARK(BM_ParticlesForDrawing);

}  // namespace
