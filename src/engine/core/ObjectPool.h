#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Slots of one size, carved from large aligned chunks. Each class of component (and the game
// objects) has its own pool, so the same component of consecutive soldiers lies side by side
// and a frame's pass over one kind walks memory in order instead of hopping between everything
// each soldier owns. A freed slot is the next one handed out.
//
// Under AddressSanitizer every slot is a plain allocation of its own, so a use after free is
// still caught.
class ObjectPool {
 public:
  explicit ObjectPool(size_t slotSize);
  ~ObjectPool();  // frees its chunks: only for a pool nothing lives in any more
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The pool of one class; it lives as long as the program.
  template <class T>
  static ObjectPool& For() {
    static ObjectPool& pool = Make(sizeof(T));
    return pool;
  }
  // Shared by every class of one size (for allocations that do not name their class).
  static ObjectPool& ForSize(size_t size);

  void* Allocate();
  // Any slot of any pool; null is ignored.
  static void Free(void* p);

  size_t slotSize() const { return slotSize_; }
  size_t liveCount() const { return live_; }

 private:
  static ObjectPool& Make(size_t slotSize);
  void* AllocateLarge();
  void Release(void* p);

  size_t slotSize_;
  size_t live_ = 0;
  void* free_ = nullptr;  // freed slots, linked through their first word
  char* next_ = nullptr;  // the unused tail of the newest chunk
  char* end_ = nullptr;
  std::vector<void*> chunks_;
};

namespace detail {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledObjects = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooledObjects = false;
#else
inline constexpr bool kPooledObjects = true;
#endif
#else
inline constexpr bool kPooledObjects = true;
#endif
}  // namespace detail

// Memory for one scene object of class T: a slot of its class's pool.
template <class T>
void* AllocatePooled() {
  static_assert(alignof(T) <= 16, "pooled slots are 16-byte aligned");
  if constexpr (detail::kPooledObjects)
    return ObjectPool::For<T>().Allocate();
  else
    return ::operator new(sizeof(T));
}
inline void* AllocatePooled(size_t size) {
  if constexpr (detail::kPooledObjects)
    return ObjectPool::ForSize(size).Allocate();
  else
    return ::operator new(size);
}
inline void FreePooled(void* p) {
  if constexpr (detail::kPooledObjects)
    ObjectPool::Free(p);
  else
    ::operator delete(p);
}

}  // namespace engine
