#include "engine/core/TypeId.h"

namespace engine::detail {

namespace {
uint32_t componentIds = 0;
uint32_t systemIds = 0;
}  // namespace

uint32_t NextComponentTypeId() { return componentIds++; }
uint32_t NextSystemTypeId() { return systemIds++; }

std::vector<std::vector<uint8_t>> TypeRelations::table_;

bool TypeRelations::Learn(uint32_t derived, uint32_t base, const Component& sample, Test test) {
  const bool yes = test(sample);
  if (table_.size() <= derived) table_.resize(derived + 1);
  std::vector<uint8_t>& row = table_[derived];
  if (row.size() <= base) row.resize(base + 1, 0);
  row[base] = yes ? 2 : 1;
  return yes;
}

}  // namespace engine::detail
