// Soldier queries on the battlefield: N kinematic capsule soldiers per side on a 12 x 80
// field, all moving every frame, each asking two 2 x 2 x 10 boxes ahead of it (one for
// enemies, one for allies) for the full list of hits. The engine's world (the index's
// update for the moved soldiers included) against a plain uniform grid of 2 x 2 cells,
// rebuilt each frame, doing the same exact tests.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kHalfWidth = 6.0f, kHalfLength = 40.0f;
constexpr float kSpeed = 1.5f, kDt = 1.0f / 60.0f;
constexpr int kAllies = 1 << 8, kEnemies = 1 << 9;
const Vector3 kQueryHalf(1.0f, 1.0f, 5.0f);

struct Walker {
  Vector3 pos;
  float dir;  // +1 toward +z, -1 toward -z
  int layer;
};

std::vector<Walker> MakeWalkers(int perSide) {
  Random::InitState(42);
  std::vector<Walker> w;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < perSide; ++i)
      w.push_back({Vector3(Random::Range(-kHalfWidth, kHalfWidth), 0.9f, Random::Range(-kHalfLength, kHalfLength)),
                   side == 0 ? 1.0f : -1.0f, side == 0 ? 8 : 9});
  return w;
}

void Advance(Walker& w) {
  w.pos.z += w.dir * kSpeed * kDt;
  if (w.pos.z > kHalfLength) w.pos.z -= 2 * kHalfLength;
  if (w.pos.z < -kHalfLength) w.pos.z += 2 * kHalfLength;
}

Vector3 QueryCenter(const Walker& w) { return w.pos + Vector3(0, 0, w.dir * kQueryHalf.z); }

// A scene of kinematic capsule soldiers where the walkers stand, facing their way.
Scene& SpawnWalkers(const std::vector<Walker>& walkers, std::vector<Transform*>& transforms) {
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "bench", [](Scene&) {});
  Scene& scene = SceneManager::LoadImmediately(0);
  for (const Walker& w : walkers) {
    GameObject& go = scene.CreateGameObject("soldier");
    go.setLayer(w.layer);
    go.transform().setPosition(w.pos);
    go.transform().setRotation(w.dir > 0 ? Identity() : Euler(0, 180, 0));
    go.AddComponent<Rigidbody>().setIsKinematic(true);
    auto& cap = go.AddComponent<CapsuleCollider>();
    cap.setRadius(0.3f);
    cap.setHeight(1.8f);
    transforms.push_back(&go.transform());
  }
  return scene;
}

void BM_EngineOverlapBox(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Walker> walkers = MakeWalkers(n);
  std::vector<Transform*> transforms;
  Scene& scene = SpawnWalkers(walkers, transforms);
  PhysicsWorld& world = scene.System<PhysicsWorld>();
  world.FixedStep(kDt);  // builds the Bullet side once
  std::vector<Collider*> hits;
  size_t total = 0;
  for (auto _ : state) {
    Time::BeginFrame(kDt);
    for (size_t i = 0; i < walkers.size(); ++i) {
      Advance(walkers[i]);
      transforms[i]->setPosition(walkers[i].pos);
    }
    for (const Walker& w : walkers) {
      // As a soldier asks: the box made ready once, then asked for enemies and for allies.
      BoxQuery box = BoxQuery::Of(
          OrientedBox::From(QueryCenter(w), kQueryHalf, w.dir > 0 ? Identity() : Euler(0, 180, 0)));
      int enemy = w.layer == 8 ? kEnemies : kAllies, ally = w.layer == 8 ? kAllies : kEnemies;
      total += world.OverlapBox(box, enemy, hits);
      total += world.OverlapBox(box, ally, hits);
    }
  }
  state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
  SceneManager::Unload();
}

// The reference: the same soldiers as bare capsules in a grid of 2 x 2 cells rebuilt each frame.
void BM_ReferenceGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Walker> walkers = MakeWalkers(n);
  constexpr float kCell = 2.0f;
  const int cols = static_cast<int>(2 * kHalfWidth / kCell) + 1, rows = static_cast<int>(2 * kHalfLength / kCell) + 1;
  std::vector<std::vector<int>> cells(cols * rows);
  std::vector<WorldShape> shapes(walkers.size());
  std::vector<uint32_t> stamp(walkers.size(), 0);
  uint32_t query = 0;
  std::vector<int> hits;
  size_t total = 0;
  auto cellOf = [&](float x, float z, int& cx, int& cz) {
    cx = std::clamp(static_cast<int>((x + kHalfWidth) / kCell), 0, cols - 1);
    cz = std::clamp(static_cast<int>((z + kHalfLength) / kCell), 0, rows - 1);
  };
  auto ask = [&](const OrientedBox& box, int mask) {
    hits.clear();
    ++query;
    Aabb b = BoundsOf(box);
    int x0, z0, x1, z1;
    cellOf(b.min.x, b.min.z, x0, z0);
    cellOf(b.max.x, b.max.z, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        for (int id : cells[z * cols + x]) {
          if (stamp[id] == query) continue;
          stamp[id] = query;
          if ((1 << walkers[id].layer) & mask && Intersects(box, shapes[id])) hits.push_back(id);
        }
    std::sort(hits.begin(), hits.end());
    return hits.size();
  };
  for (auto _ : state) {
    for (auto& c : cells) c.clear();
    for (size_t i = 0; i < walkers.size(); ++i) {
      Advance(walkers[i]);
      WorldShape& s = shapes[i];
      s.kind = ShapeKind::Capsule;
      s.box.center = walkers[i].pos;
      s.radius = 0.3f;
      s.segment = Vector3(0, 0.6f, 0);
      int x0, z0, x1, z1;
      cellOf(s.box.center.x - 0.3f, s.box.center.z - 0.3f, x0, z0);
      cellOf(s.box.center.x + 0.3f, s.box.center.z + 0.3f, x1, z1);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) cells[z * cols + x].push_back(static_cast<int>(i));
    }
    for (const Walker& w : walkers) {
      OrientedBox box = OrientedBox::From(QueryCenter(w), kQueryHalf, w.dir > 0 ? Identity() : Euler(0, 180, 0));
      int enemy = w.layer == 8 ? kEnemies : kAllies, ally = w.layer == 8 ? kAllies : kEnemies;
      total += ask(box, enemy);
      total += ask(box, ally);
    }
  }
  state.counters["hits/frame"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

// The whole fixed step for the same soldiers (Bullet's own pose sync, broadphase and contacts).
void BM_EngineFixedStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<Walker> walkers = MakeWalkers(n);
  std::vector<Transform*> transforms;
  Scene& scene = SpawnWalkers(walkers, transforms);
  PhysicsWorld& world = scene.System<PhysicsWorld>();
  for (auto _ : state) {
    for (size_t i = 0; i < walkers.size(); ++i) {
      Advance(walkers[i]);
      transforms[i]->setPosition(walkers[i].pos);
    }
    world.FixedStep(kDt);
  }
  SceneManager::Unload();
}

}  // namespace

BENCHMARK(BM_EngineOverlapBox)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceGrid)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineFixedStep)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
