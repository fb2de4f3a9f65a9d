/*
 * Keeps an unordered list in which each canvas stores its own slot, so adding and removing need no
 * search.
 */
#include "engine/ui/CanvasRegistry.h"

#include <cassert>

#include "engine/ui/Canvas.h"

namespace engine {

void CanvasRegistry::Add(Canvas& canvas) {
  assert(canvas.registrySlot_ < 0);
  canvas.registrySlot_ = static_cast<int>(canvases_.size());
  canvases_.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) {
  const int slot = canvas.registrySlot_;
  if (slot < 0) return;
  Canvas* last = canvases_.back();
  // Fills the gap with the last entry, which must then learn its new slot.
  canvases_[static_cast<size_t>(slot)] = last;
  last->registrySlot_ = slot;
  canvases_.pop_back();
  // Has to come last: if the canvas was itself the final entry, its slot was just rewritten above.
  canvas.registrySlot_ = -1;
}

}  // namespace engine
