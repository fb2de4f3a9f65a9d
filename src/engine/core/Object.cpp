/*
 * Hands out slot indexes paired with generations, reusing the most recently freed slot first.
 */
#include "engine/core/Object.h"

namespace engine::detail {

std::vector<uint32_t> ObjectRegistry::generations_;
std::vector<uint32_t> ObjectRegistry::free_;

ObjectHandle ObjectRegistry::Acquire() {
  if (!free_.empty()) {
    uint32_t index = free_.back();
    free_.pop_back();
    return {index, generations_[index]};
  }
  generations_.push_back(1);
  return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void ObjectRegistry::Release(ObjectHandle h) {
  if (!IsAlive(h)) return;
  uint32_t& gen = generations_[h.index];
  // Raising the generation on release makes old handles fail IsAlive at once; wrapping goes to 1
  // because 0 means no object.
  gen = gen == UINT32_MAX ? 1 : gen + 1;
  free_.push_back(h.index);
}

}  // namespace engine::detail
