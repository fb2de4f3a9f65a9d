#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxCells = 1 << 16;
// An entry covering more cells than this is visited by every query instead.
constexpr int kLargeCells = 64;
}  // namespace

void ColliderIndex::Clear() {
  cols_ = rows_ = 0;
  cellStart_.clear();
  items_.clear();
  large_.clear();
}

bool ColliderIndex::CellRange(const Aabb& b, int& x0, int& z0, int& x1, int& z1) const {
  float fx0 = (b.min.x - originX_) * inv_, fx1 = (b.max.x - originX_) * inv_;
  float fz0 = (b.min.z - originZ_) * inv_, fz1 = (b.max.z - originZ_) * inv_;
  if (!(fx1 >= 0.0f && fz1 >= 0.0f && fx0 < cols_ && fz0 < rows_)) return false;
  x0 = std::max(0, static_cast<int>(fx0));
  z0 = std::max(0, static_cast<int>(fz0));
  x1 = std::min(cols_ - 1, static_cast<int>(fx1));
  z1 = std::min(rows_ - 1, static_cast<int>(fz1));
  return true;
}

uint32_t ColliderIndex::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

void ColliderIndex::Build(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& live, float cellSize) {
  Clear();
  const int n = static_cast<int>(bounds.size());
  stamps_.assign(n, 0u);
  stamp_ = 0;
  float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  for (int i = 0; i < n; ++i) {
    if (!live[i]) continue;
    minX = std::min(minX, bounds[i].min.x);
    minZ = std::min(minZ, bounds[i].min.z);
    maxX = std::max(maxX, bounds[i].max.x);
    maxZ = std::max(maxZ, bounds[i].max.z);
  }
  if (!(minX <= maxX && minZ <= maxZ)) return;
  // Grow the cells when the entries are spread too wide for a grid of bounded size.
  float extX = maxX - minX, extZ = maxZ - minZ;
  cell_ = std::max(cellSize, 1e-3f);
  if ((extX / cell_ + 1.0f) * (extZ / cell_ + 1.0f) > kMaxCells)
    cell_ = std::max(cell_, std::sqrt((extX + cell_) * (extZ + cell_) / kMaxCells) * 1.01f);
  inv_ = 1.0f / cell_;
  originX_ = minX;
  originZ_ = minZ;
  cols_ = std::max(1, static_cast<int>(extX * inv_) + 1);
  rows_ = std::max(1, static_cast<int>(extZ * inv_) + 1);
  cols_ = std::min(cols_, kMaxCells);
  rows_ = std::min(rows_, kMaxCells / cols_);
  cellStart_.assign(static_cast<size_t>(cols_) * rows_ + 1, 0);

  // Count, prefix-sum, fill: entries land in each cell in id order.
  scratch_.assign(n, -1);
  for (int i = 0; i < n; ++i) {
    if (!live[i]) continue;
    int x0, z0, x1, z1;
    if (!CellRange(bounds[i], x0, z0, x1, z1)) continue;
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kLargeCells) {
      large_.push_back(i);
      continue;
    }
    scratch_[i] = 1;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++cellStart_[z * cols_ + x + 1];
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  items_.resize(cellStart_.back());
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (int i = 0; i < n; ++i) {
    if (scratch_[i] < 0) continue;
    int x0, z0, x1, z1;
    CellRange(bounds[i], x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) items_[fill_[z * cols_ + x]++] = i;
  }
}

}  // namespace engine
