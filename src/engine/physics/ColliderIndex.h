#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine {

// A uniform grid over the ground plane (x, z) holding entry ids by their bounds,
// rebuilt whole from a list of bounds (a counting sort, so it costs little more than
// reading the list). Entries too large for the grid sit in a list every query visits.
// Visiting order is fixed by the ids and the bounds, never by addresses.
class ColliderIndex {
 public:
  // `live[i]` false leaves entry i out.
  void Build(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& live, float cellSize);
  void Clear();

  // Calls fn(id) once for every entry whose cells meet the query bounds (the caller
  // tests the bounds themselves). Stops and returns true when fn returns true.
  template <class Fn>
  bool Visit(const Aabb& q, Fn&& fn) {
    uint32_t stamp = NextStamp();
    for (int id : large_) {
      if (fn(id)) return true;
    }
    if (cols_ == 0) return false;
    int x0, z0, x1, z1;
    if (!CellRange(q, x0, z0, x1, z1)) return false;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        int cell = z * cols_ + x;
        for (int k = cellStart_[cell], end = cellStart_[cell + 1]; k < end; ++k) {
          int id = items_[k];
          if (stamps_[id] == stamp) continue;
          stamps_[id] = stamp;
          if (fn(id)) return true;
        }
      }
    }
    return false;
  }

  float cellSize() const { return cell_; }

 private:
  bool CellRange(const Aabb& b, int& x0, int& z0, int& x1, int& z1) const;
  uint32_t NextStamp();

  float cell_ = 2.0f, inv_ = 0.5f;
  float originX_ = 0.0f, originZ_ = 0.0f;
  int cols_ = 0, rows_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> items_;
  std::vector<int> large_;
  std::vector<uint32_t> stamps_;
  std::vector<int> scratch_;  // per entry: 1 when it sits in cells
  std::vector<int> fill_;
  uint32_t stamp_ = 0;
};

}  // namespace engine
