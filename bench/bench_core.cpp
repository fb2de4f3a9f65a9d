// Cost of the frame loop's per-behaviour update and of resuming waiting routines.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Measures what the engine spends on many small behaviours, first in isolation and then in a whole
// frame. The first two benchmarks drive a bare Scene by hand, calling just the phase under test,
// while the last goes through SceneManager and an Application fed by a fixed 1/60 s clock. The
// updating objects come from one shared builder that reseeds the random generator, so the mix of
// kinds is repeatable between runs.
class FixedBackend : public Backend {
 public:
  double BeginFrame() override { return 1.0 / 60.0; }
};

// Four kinds so the virtual calls are not all to one target.
template <int K>
class Ticker : public Behaviour {
 public:
  float value = 0.0f;
  // The factor gives each kind a different body: Ticker<0> adds one frame's delta and Ticker<3>
  // adds four.
  void Update() override { value += Time::deltaTime() * (K + 1); }
};

class Waiter : public Behaviour {
 public:
  int64_t resumes = 0;
  // The loop has no exit, so a started routine is waiting again after each resume and the number
  // of routines stays constant while timing.
  Routine Loop() {
    while (true) {
      co_await WaitForNextFrame();
      ++resumes;
    }
  }
};

void BuildUpdaters(Scene& s, int count) {
  Random::InitState(5);
  for (int i = 0; i < count; ++i) {
    GameObject& go = s.CreateGameObject("t");
    switch (Random::Range(0, 4)) {
      case 0: go.AddComponent<Ticker<0>>(); break;
      case 1: go.AddComponent<Ticker<1>>(); break;
      case 2: go.AddComponent<Ticker<2>>(); break;
      default: go.AddComponent<Ticker<3>>(); break;
    }
  }
}

void BM_BehaviourUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  BuildUpdaters(scene, count);
  // Start work is done once here, ahead of the loop, to keep it out of the measured updates.
  scene.StartPending();
  for (auto _ : state) scene.Update();
  state.SetItemsProcessed(state.iterations() * count);
  // The count is scaled by the iterations, divided by the time and inverted, which leaves seconds
  // per update. If a pass over 10,000 behaviours takes 20 microseconds, the result is 2e-9,
  // printed as 2n.
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourUpdate)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Time::Reset();
  Scene scene;
  std::vector<Waiter*> waiters;
  for (int i = 0; i < count; ++i) {
    Waiter& w = scene.CreateGameObject("w").AddComponent<Waiter>();
    w.StartCoroutine(w.Loop());
  }
  for (auto _ : state) {
    // With no Application here, the clock has to be moved on by hand before the routines that wait
    // for the next frame are ticked.
    Time::BeginFrame(1.0f / 60.0f);
    scene.TickRoutines();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

// The whole frame loop: 10,000 updating objects and 1,000 routines resumed every frame.
void BM_FullFrame(benchmark::State& state) {
  Time::Reset();
  SceneManager::Register(0, "bench", [](Scene& s) {
    BuildUpdaters(s, 10000);
    for (int i = 0; i < 1000; ++i) {
      Waiter& w = s.CreateGameObject("w").AddComponent<Waiter>();
      (void)w;
    }
  });
  SceneManager::LoadImmediately(0);
  // The builder above only creates the waiters. Their routines are started once the load has made
  // the scene active, since they are looked up through activeScene().
  for (Waiter* w : SceneManager::activeScene()->FindObjectsOfType<Waiter>()) w->StartCoroutine(w->Loop());
  FixedBackend backend;
  Application app(backend);
  for (auto _ : state) app.Step();
  SceneManager::Unload();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
