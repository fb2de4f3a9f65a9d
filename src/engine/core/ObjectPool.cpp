#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace engine {

namespace {
constexpr size_t kChunk = 64 * 1024;  // also the chunks' alignment, so a slot finds its chunk
constexpr size_t kHeader = 64;        // slots start on a cache line
constexpr size_t kAlign = 16;
constexpr size_t kLine = 64;  // a cache line
constexpr size_t kLargest = (kChunk - kHeader) / 8;  // a larger slot gets a block of its own

struct ChunkHeader {
  ObjectPool* pool;
  bool large;
};

// Chunks are cut from 2 MiB regions the kernel may back with huge pages: a battle's objects
// then sit on a few pages, and a frame's passes over thousands of soldiers miss the
// processor's page-table caches less often. Freed chunks are kept for the next pool that grows.
constexpr size_t kRegion = 2 * 1024 * 1024;

std::vector<void*>& SpareChunks() {
  static auto* spare = new std::vector<void*>();
  return *spare;
}

void* NewChunk() {
  std::vector<void*>& spare = SpareChunks();
  if (spare.empty()) {
    // Twice the region, so an aligned one lies inside; the rest goes back at once.
    void* raw = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kRegion - 1) & ~uintptr_t{kRegion - 1};
    if (aligned > start) munmap(raw, aligned - start);
    if (const uintptr_t end = start + 2 * kRegion; end > aligned + kRegion)
      munmap(reinterpret_cast<void*>(aligned + kRegion), end - aligned - kRegion);
    auto* region = reinterpret_cast<char*>(aligned);
    madvise(region, kRegion, MADV_HUGEPAGE);  // only a hint: without it the pages are small
    for (size_t off = kRegion; off > 0; off -= kChunk) spare.push_back(region + off - kChunk);
  }
  void* chunk = spare.back();
  spare.pop_back();
  return chunk;
}

char* NewBlock(size_t bytes, ObjectPool* owner, bool large) {
  void* mem = large ? std::aligned_alloc(kChunk, bytes) : NewChunk();
  if (!mem) throw std::bad_alloc();
  *static_cast<ChunkHeader*>(mem) = {owner, large};
  return static_cast<char*>(mem);
}

ChunkHeader* HeaderOf(void* p) {
  return reinterpret_cast<ChunkHeader*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{kChunk - 1});
}
}  // namespace

namespace {
// Slots of a cache line or more take whole lines, so an object's first fields (and the ones
// a frame reads after them) never straddle a line they need not; smaller ones pack evenly
// into lines.
size_t SlotFor(size_t size) {
  size = std::max(size, sizeof(void*));
  if (size <= kAlign) return kAlign;
  if (size <= 2 * kAlign) return 2 * kAlign;
  return (size + kLine - 1) / kLine * kLine;
}
}  // namespace

ObjectPool::ObjectPool(size_t slotSize) : slotSize_(SlotFor(slotSize)) {}

ObjectPool::~ObjectPool() {
  for (void* c : chunks_) SpareChunks().push_back(c);
}

// Never freed: an object may be deleted during static destruction, after a pool would be.
ObjectPool& ObjectPool::Make(size_t slotSize) { return *new ObjectPool(slotSize); }

ObjectPool& ObjectPool::ForSize(size_t size) {
  static auto* bySize = new std::vector<ObjectPool*>();
  const size_t i = (size + kAlign - 1) / kAlign;
  if (i >= bySize->size()) bySize->resize(i + 1, nullptr);
  if (!(*bySize)[i]) (*bySize)[i] = &Make(i * kAlign);
  return *(*bySize)[i];
}

void* ObjectPool::Allocate() {
  void* p;
  if (slotSize_ > kLargest) {
    p = AllocateLarge();
  } else if (free_) {
    p = free_;
    free_ = *static_cast<void**>(p);
  } else {
    if (next_ == end_) {
      chunks_.push_back(NewBlock(kChunk, this, false));
      next_ = static_cast<char*>(chunks_.back()) + kHeader;
      end_ = next_ + (kChunk - kHeader) / slotSize_ * slotSize_;
    }
    p = next_;
    next_ += slotSize_;
  }
  ++live_;
  return p;
}

void* ObjectPool::AllocateLarge() {
  const size_t bytes = (kHeader + slotSize_ + kChunk - 1) / kChunk * kChunk;
  return NewBlock(bytes, this, true) + kHeader;
}

void ObjectPool::Free(void* p) {
  if (!p) return;
  ChunkHeader* h = HeaderOf(p);
  h->pool->Release(p);
  if (h->large) std::free(h);
}

void ObjectPool::Release(void* p) {
  --live_;
  if (slotSize_ > kLargest) return;
  *static_cast<void**>(p) = free_;
  free_ = p;
}

}  // namespace engine
