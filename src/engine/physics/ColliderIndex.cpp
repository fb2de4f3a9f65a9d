#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxCells = 1 << 16;
// An entry covering more cells than this is visited by every query instead.
constexpr int kLargeCells = 64;
}  // namespace

void ColliderIndex::Grid::Clear() {
  cols = rows = 0;
  cellStart.clear();
  items.clear();
  large.clear();
}

void ColliderIndex::Grid::Build(const std::vector<Aabb>& bounds, const int* ids, int count, float cellSize,
                                std::vector<int>& fill) {
  Clear();
  // Entries too large for cells are set aside first, so one wide collider (the ground)
  // does not stretch the grid over the whole field.
  cell = std::max(cellSize, 1e-3f);
  const float baseInv = 1.0f / cell;
  auto tooWide = [&](const Aabb& b) {
    return ((b.max.x - b.min.x) * baseInv + 2.0f) * ((b.max.z - b.min.z) * baseInv + 2.0f) > kLargeCells;
  };
  float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  for (int k = 0; k < count; ++k) {
    const Aabb& b = bounds[ids[k]];
    if (tooWide(b)) {
      large.push_back(ids[k]);
      continue;
    }
    minX = std::min(minX, b.min.x);
    minZ = std::min(minZ, b.min.z);
    maxX = std::max(maxX, b.max.x);
    maxZ = std::max(maxZ, b.max.z);
  }
  if (!(minX <= maxX && minZ <= maxZ)) return;
  // Grow the cells when the entries are spread too wide for a grid of bounded size.
  float extX = maxX - minX, extZ = maxZ - minZ;
  if ((extX / cell + 1.0f) * (extZ / cell + 1.0f) > kMaxCells)
    cell = std::max(cell, std::sqrt((extX + cell) * (extZ + cell) / kMaxCells) * 1.01f);
  inv = 1.0f / cell;
  originX = minX;
  originZ = minZ;
  cols = std::max(1, static_cast<int>(extX * inv) + 1);
  rows = std::max(1, static_cast<int>(extZ * inv) + 1);
  cols = std::min(cols, kMaxCells);
  rows = std::min(rows, kMaxCells / cols);
  cellStart.assign(static_cast<size_t>(cols) * rows + 1, 0);

  // Count, prefix-sum, fill: entries land in each cell in id order. `fill` marks the ids
  // that sit in cells (1) until it is reused for the fill positions.
  int inCells = 0;
  for (int k = 0; k < count; ++k) {
    int i = ids[k];
    int x0, z0, x1, z1;
    if (tooWide(bounds[i]) || !CellRange(bounds[i], x0, z0, x1, z1)) continue;
    ++inCells;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++cellStart[z * cols + x + 1];
  }
  for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
  items.resize(cellStart.back());
  if (inCells == 0) return;
  fill.assign(cellStart.begin(), cellStart.end() - 1);
  for (int k = 0; k < count; ++k) {
    int i = ids[k];
    int x0, z0, x1, z1;
    if (tooWide(bounds[i]) || !CellRange(bounds[i], x0, z0, x1, z1)) continue;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) items[fill[z * cols + x]++] = i;
  }
}

void ColliderIndex::Clear() {
  for (uint32_t m = present_; m != 0; m &= m - 1) grids_[std::countr_zero(m)].Clear();
  present_ = 0;
}

uint32_t ColliderIndex::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

void ColliderIndex::Build(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& live,
                          const std::vector<uint8_t>& layers, float cellSize) {
  Clear();
  const int n = static_cast<int>(bounds.size());
  stamps_.assign(n, 0u);
  stamp_ = 0;
  cell_ = std::max(cellSize, 1e-3f);
  // Group the live ids by layer (a counting sort keeps id order within a layer).
  layerStart_.assign(33, 0);
  for (int i = 0; i < n; ++i)
    if (live[i]) ++layerStart_[(layers[i] & 31) + 1];
  for (int l = 1; l <= 32; ++l) layerStart_[l] += layerStart_[l - 1];
  byLayer_.resize(layerStart_[32]);
  fill_.assign(layerStart_.begin(), layerStart_.end() - 1);
  for (int i = 0; i < n; ++i)
    if (live[i]) byLayer_[fill_[layers[i] & 31]++] = i;
  for (int l = 0; l < 32; ++l) {
    int count = layerStart_[l + 1] - layerStart_[l];
    if (count == 0) continue;
    grids_[l].Build(bounds, byLayer_.data() + layerStart_[l], count, cellSize, fill_);
    present_ |= 1u << l;
  }
}

}  // namespace engine
