// PlayerPrefs on the real SQLite store: money is written every second and on every
// purchase, and read every frame by the HUD, so both must stay cheap.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/prefs/PlayerPrefs.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

struct RealStore {
  RealStore() {
    db = platform::SqliteDatabase::Open(dir / "prefs.sqlite3");
    store = std::make_unique<platform::SqlitePreferenceStore>(*db);
    engine::PlayerPrefs::SetStore(store.get());
    // A played-in store: cards, levels and tutorial flags beside the money.
    for (int i = 0; i < 40; ++i) engine::PlayerPrefs::SetInt("SoldierCard" + std::to_string(i), i);
  }
  ~RealStore() { engine::PlayerPrefs::SetStore(nullptr); }
  testing_support::TempDir dir;
  std::unique_ptr<platform::SqliteDatabase> db;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
};

void BM_SetInt(benchmark::State& state) {
  RealStore real;
  int money = 0;
  // Every call stores a new value, so every call commits.
  for (auto _ : state) engine::PlayerPrefs::SetInt("money", ++money);
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  RealStore real;
  engine::PlayerPrefs::SetInt("money", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("money", 0));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntAbsent(benchmark::State& state) {
  RealStore real;
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("rateUs", 0));
}
BENCHMARK(BM_GetIntAbsent)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
