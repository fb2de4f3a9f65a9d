// The pools that hold the scene's objects: slots of mixed sizes made and freed by the
// thousand never overlap, come back in the pool they came from, and reuse what was freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/ObjectPool.h"

using engine::ObjectPool;

namespace {

struct Slot {
  ObjectPool* pool;
  unsigned char* p;
  unsigned char mark;
};

TEST(ObjectPoolTest, ThousandsOfMixedSlotsNeverOverlapAndFreedOnesAreReused) {
  // Small, odd, cache-line and larger-than-a-chunk's-share sizes.
  const std::vector<size_t> sizes = {8, 24, 56, 64, 100, 232, 1000, 9000, 70000};
  std::vector<std::unique_ptr<ObjectPool>> owned;
  std::vector<ObjectPool*> pools;
  for (size_t s : sizes) pools.push_back(owned.emplace_back(std::make_unique<ObjectPool>(s)).get());
  std::vector<Slot> live;
  unsigned char mark = 0;
  auto make = [&](size_t k) {
    ObjectPool* pool = pools[k % pools.size()];
    auto* p = static_cast<unsigned char*>(pool->Allocate());
    ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // A slot of a cache line or more starts one, so its first fields share a line.
    if (pool->slotSize() >= 64) ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u) << pool->slotSize();
    ASSERT_GE(pool->slotSize(), sizes[k % sizes.size()]);
    std::memset(p, ++mark, pool->slotSize());
    live.push_back({pool, p, mark});
  };
  for (size_t k = 0; k < 4000; ++k) make(k);

  // Free every third; the next ones of each size take exactly those slots, last freed first.
  std::map<ObjectPool*, std::vector<unsigned char*>> freed;
  std::vector<Slot> kept;
  for (size_t i = 0; i < live.size(); ++i) {
    if (i % 3 == 0 && live[i].pool->slotSize() < 8000) {
      freed[live[i].pool].push_back(live[i].p);
      ObjectPool::Free(live[i].p);
    } else if (i % 3 == 0) {
      ObjectPool::Free(live[i].p);
    } else {
      kept.push_back(live[i]);
    }
  }
  live = kept;
  for (auto& [pool, slots] : freed)
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
      auto* p = static_cast<unsigned char*>(pool->Allocate());
      EXPECT_EQ(p, *it);
      std::memset(p, ++mark, pool->slotSize());
      live.push_back({pool, p, mark});
    }
  for (size_t k = 0; k < 2000; ++k) make(k * 7);

  // No slot was written over by another, and none overlaps another.
  std::sort(live.begin(), live.end(), [](const Slot& a, const Slot& b) { return a.p < b.p; });
  for (size_t i = 0; i < live.size(); ++i) {
    const Slot& s = live[i];
    EXPECT_TRUE(std::all_of(s.p, s.p + s.pool->slotSize(), [&](unsigned char c) { return c == s.mark; })) << i;
    if (i + 1 < live.size()) EXPECT_LE(s.p + s.pool->slotSize(), live[i + 1].p) << i;
  }
  std::map<ObjectPool*, size_t> perPool;
  for (const Slot& s : live) ++perPool[s.pool];
  for (ObjectPool* pool : pools) EXPECT_EQ(pool->liveCount(), perPool[pool]);
  for (const Slot& s : live) ObjectPool::Free(s.p);
  for (ObjectPool* pool : pools) EXPECT_EQ(pool->liveCount(), 0u);
}

TEST(ObjectPoolTest, OneClassHasOnePoolAndSlotsOfOneSizeLieSideBySide) {
  struct Part {
    char bytes[40];
  };
  EXPECT_EQ(&ObjectPool::For<Part>(), &ObjectPool::For<Part>());
  EXPECT_NE(&ObjectPool::For<Part>(), &ObjectPool::ForSize(sizeof(Part)));
  ObjectPool pool(40);
  auto* a = static_cast<char*>(pool.Allocate());
  auto* b = static_cast<char*>(pool.Allocate());
  EXPECT_EQ(b - a, static_cast<std::ptrdiff_t>(pool.slotSize()));
  ObjectPool::Free(a);
  ObjectPool::Free(b);
  ObjectPool::Free(nullptr);
}

TEST(ObjectPoolTest, AGonePoolsChunksGoToTheNextPoolThatGrows) {
  constexpr uintptr_t kChunk = 64 * 1024;
  auto chunkOf = [&](void* p) { return reinterpret_cast<uintptr_t>(p) & ~(kChunk - 1); };
  uintptr_t chunk = 0;
  {
    ObjectPool gone(48);
    void* p = gone.Allocate();
    chunk = chunkOf(p);
    ObjectPool::Free(p);
  }
  ObjectPool next(200);
  void* q = next.Allocate();
  EXPECT_EQ(chunkOf(q), chunk);
  std::memset(q, 1, next.slotSize());
  ObjectPool::Free(q);
}

}  // namespace
