#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {

// Small dense ids per class, handed out on first use, so look-ups compare integers
// instead of walking the class hierarchy. Components and scene systems count separately.
uint32_t NextComponentTypeId();
uint32_t NextSystemTypeId();

template <class T>
uint32_t ComponentTypeId() {
  static const uint32_t id = NextComponentTypeId();
  return id;
}
template <class T>
uint32_t SystemTypeId() {
  static const uint32_t id = NextSystemTypeId();
  return id;
}

// The scene's per-frame calls go through tables of plain functions, one entry per class and
// kind of call, handed out on first use. A pass over thousands of components then reads its
// own flags and pointers and each component's own fields, not also the line that holds the
// component's vtable pointer. Id 0 stands for no call; id 1 is the virtual call, taken once a
// table is full.
enum class FrameCall : uint8_t { Update, LateUpdate, FixedUpdate };
using FrameFn = void (*)(Component&);
uint8_t AddFrameCall(FrameCall kind, FrameFn fn);
const FrameFn* FrameCalls(FrameCall kind);
inline constexpr uint8_t kVirtualFrameCall = 1;

// Whether components of class `derived` are also of class `base`, learnt once per pair
// from one instance and remembered.
class TypeRelations {
 public:
  using Test = bool (*)(const Component&);
  static bool IsA(uint32_t derived, uint32_t base, const Component& sample, Test test) {
    if (const uint8_t k = Known(derived, base)) return k == 2;
    return Learn(derived, base, sample, test);
  }
  // 0 when not learnt yet, 1 no, 2 yes.
  static uint8_t Known(uint32_t derived, uint32_t base) {
    return derived < table_.size() && base < table_[derived].size() ? table_[derived][base] : 0;
  }

 private:
  static bool Learn(uint32_t derived, uint32_t base, const Component& sample, Test test);
  static std::vector<std::vector<uint8_t>> table_;  // 0 unknown, 1 no, 2 yes
};

}  // namespace detail
}  // namespace engine
