#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine {

// Uniform grids over the ground plane (x, z), one per layer, holding entry ids by their
// bounds, rebuilt whole from a list of bounds (a counting sort, so it costs little more
// than reading the list). A query on a layer mask only walks the grids of its layers:
// in a crowd of two sides the other side's entries are never looked at. Entries too large
// for a grid sit in a list every query of their layer visits. Visiting order is fixed by
// the layers, the ids and the bounds, never by addresses.
class ColliderIndex {
 public:
  // `live[i]` false leaves entry i out; `layers[i]` is entry i's layer (0-31).
  void Build(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& live, const std::vector<uint8_t>& layers,
             float cellSize);
  void Clear();

  // Calls fn(id) once for every entry on a layer of `layerMask` whose cells meet the query
  // bounds (the caller tests the bounds themselves). Stops and returns true when fn
  // returns true.
  template <class Fn>
  bool Visit(const Aabb& q, uint32_t layerMask, Fn&& fn) {
    uint32_t stamp = NextStamp();
    for (uint32_t m = layerMask & present_; m != 0; m &= m - 1)
      if (grids_[std::countr_zero(m)].Visit(q, stamps_, stamp, fn)) return true;
    return false;
  }

  float cellSize() const { return cell_; }

 private:
  struct Grid {
    float cell = 2.0f, inv = 0.5f;
    float originX = 0.0f, originZ = 0.0f;
    int cols = 0, rows = 0;
    std::vector<int> cellStart;
    std::vector<int> items;
    std::vector<int> large;

    void Clear();
    void Build(const std::vector<Aabb>& bounds, const int* ids, int count, float cellSize, std::vector<int>& fill);
    bool CellRange(const Aabb& b, int& x0, int& z0, int& x1, int& z1) const {
      return GridCellSpan(originX, originZ, inv, cols, rows, b.min.x, b.min.z, b.max.x, b.max.z, x0, z0, x1,
                          z1);
    }

    template <class Fn>
    bool Visit(const Aabb& q, std::vector<uint32_t>& stamps, uint32_t stamp, Fn& fn) const {
      for (int id : large) {
        if (fn(id)) return true;
      }
      if (cols == 0) return false;
      int x0, z0, x1, z1;
      if (!CellRange(q, x0, z0, x1, z1)) return false;
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
          int c = z * cols + x;
          for (int k = cellStart[c], end = cellStart[c + 1]; k < end; ++k) {
            int id = items[k];
            if (stamps[id] == stamp) continue;
            stamps[id] = stamp;
            if (fn(id)) return true;
          }
        }
      }
      return false;
    }
  };

  uint32_t NextStamp();

  float cell_ = 2.0f;
  Grid grids_[32];
  uint32_t present_ = 0;  // layers with a grid in use
  std::vector<uint32_t> stamps_;
  std::vector<int> byLayer_;     // live ids grouped by layer, in id order within a layer
  std::vector<int> layerStart_;  // 33 offsets into byLayer_
  std::vector<int> fill_;
  uint32_t stamp_ = 0;
};

}  // namespace engine
