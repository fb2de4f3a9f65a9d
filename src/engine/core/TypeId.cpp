/*
 * Hands out the small ids behind type look-ups and per-frame calls, and remembers which component
 * classes derive from which. Class ids are plain counters, while call ids index a table of
 * functions, one table per kind of call, filled under a lock.
 */
#include "engine/core/TypeId.h"

#include <mutex>

#include "engine/core/Component.h"

namespace engine::detail {

namespace {
uint32_t componentIds = 0;
uint32_t systemIds = 0;

struct FrameCallTable {
  FrameFn fn[256];
  unsigned used;
};
FrameCallTable frameCalls[3] = {
    {{nullptr, [](Component& c) { c.Update(); }}, 2},
    {{nullptr, [](Component& c) { c.LateUpdate(); }}, 2},
    {{nullptr, [](Component& c) { c.FixedUpdate(); }}, 2},
};
std::mutex frameCallsLock;
}  // namespace

uint8_t AddFrameCall(FrameCall kind, FrameFn fn) {
  std::lock_guard<std::mutex> hold(frameCallsLock);
  FrameCallTable& t = frameCalls[static_cast<int>(kind)];
  // Slots 0 to 255 fit the uint8_t id. Once they are taken, later classes share entry 1, the
  // virtual call.
  if (t.used > 255) return kVirtualFrameCall;
  t.fn[t.used] = fn;
  return static_cast<uint8_t>(t.used++);
}

const FrameFn* FrameCalls(FrameCall kind) { return frameCalls[static_cast<int>(kind)].fn; }

uint32_t NextComponentTypeId() { return componentIds++; }
uint32_t NextSystemTypeId() { return systemIds++; }

std::vector<std::vector<uint8_t>> TypeRelations::table_;

bool TypeRelations::Learn(uint32_t derived, uint32_t base, const Component& sample, Test test) {
  const bool yes = test(sample);
  if (table_.size() <= derived) table_.resize(derived + 1);
  std::vector<uint8_t>& row = table_[derived];
  if (row.size() <= base) row.resize(base + 1, 0);
  // A "no" is stored as 1, since 0 must go on meaning not learnt.
  row[base] = yes ? 2 : 1;
  return yes;
}

}  // namespace engine::detail
