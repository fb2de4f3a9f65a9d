#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/physics/Geometry.h"

namespace engine {

// The world's query index: uniform grids over the ground plane (x, z), one per layer,
// holding entry ids by their bounds, kept up to date entry by entry. An entry no wider
// than a cell sits in the one cell of its centre (queries reach out by the widest such
// entry); a wider one sits in every cell it covers. An entry that moves within its cell
// costs nothing but new bounds; one that crosses into another leaves and joins only those
// cells. A query on a layer mask walks only the grids of its layers. Entries too large for
// cells, or outside a grid that may not grow further, sit in a list every query of their
// layer visits. Visiting order is fixed by the layers, the ids and the cells, never by
// addresses: per layer the listed ones, then cell by cell, ids rising in a cell.
class ColliderGrid {
  enum class Where : uint8_t { Out, Listed, Centre, Cells };

 public:
  // What the grid keeps of an entry: its bounds, and what its users read first when a
  // query meets it, kept beside the bounds so a walk over cells reads nothing else.
  struct Entry {
    Aabb bounds;
    Vector3 center{0.0f};
    Vector3 reach{0.0f};
    uint32_t order = 0;
    uint8_t kind = 0;
    bool flag = false;
    uint8_t layer = 0;  // the grid keeps its own by id; here for a look at one entry alone
  };

  // Empties the grids; the next entries go into cells of this size.
  void Reset(float cellSize);
  float cellSize() const { return cell_; }

  void Insert(int id, const Entry& e, int layer);
  // New values for an entry already in; the same layer.
  void Move(int id, const Entry& e);
  void Remove(int id);
  bool Contains(int id) const { return id >= 0 && id < static_cast<int>(places_.size()) && places_[id].where != Where::Out; }

  // Calls fn(id, entry) once for every entry on a layer of `layerMask` whose bounds meet
  // the query's on the ground plane (the caller tests the rest). Stops and returns true
  // when fn returns true. The grids must not change during a visit.
  // `rowByRow`: hand entries on after each row of cells, for a caller likely to stop early;
  // otherwise after many rows, with fewer turns of the loops.
  template <bool rowByRow = true, class Fn>
  bool Visit(const Aabb& q, uint32_t layerMask, Fn&& fn) const {
    for (uint32_t m = layerMask & present_; m != 0; m &= m - 1)
      if (grids_[std::countr_zero(m)].template Visit<rowByRow>(q, fn)) return true;
    return false;
  }

 private:
  // Where an entry sits: its centre's cell, a range of cells, or the layer's list.
  struct Place {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    uint8_t layer = 0;
    Where where = Where::Out;
  };
  // An entry in a cell or the list.
  struct alignas(64) Item {  // one cache line each
    Entry e;
    int id;
    bool spread;  // over several cells
  };
  // An entry's ground rectangle as (min x, min z, -max x, -max z): it meets a query's
  // rectangle when all four are at most the query's (max x, max z, -min x, -min z), one
  // compare for the four sides.
  struct alignas(16) Ground {
    float v[4];
  };
  // A row of cells, its items side by side column by column (ids rising in each), so a
  // walk over neighbouring cells reads one run of memory and tests the rectangles before
  // it reads anything else of an item.
  struct CellRow {
    std::vector<int> start;  // cols + 1: column c holds [start[c], start[c + 1])
    std::vector<Ground> ground;
    std::vector<Item> items;
    std::vector<int> ids;  // the items' ids, side by side: an item is found without reading others
    // Where the item of `id` is (or would go) among those of the column.
    size_t Seek(int column, int id) const;
    void Insert(int column, const Item& item);
    void Erase(int column, int id);
    Item* Find(int column, int id);
  };
  struct Grid {
    float originX = 0.0f, originZ = 0.0f, inv = 0.5f;
    int cols = 0, rows = 0;
    float reach = 0.0f;  // how far centred entries may stick out of their centre, at most
    std::vector<CellRow> cells;  // by row
    std::vector<Item> listed;  // ids rising
    int count = 0;

    // The cells of the bounds, clamped to the grid; false when they miss the grid.
    bool Range(float minX, float minZ, float maxX, float maxZ, int& x0, int& z0, int& x1, int& z1) const {
      return GridCellSpan(originX, originZ, inv, cols, rows, minX, minZ, maxX, maxZ, x0, z0, x1, z1);
    }
    bool Covers(float minX, float minZ, float maxX, float maxZ) const;
    int Column(float x) const { return static_cast<int>((x - originX) * inv); }
    int Row(float z) const { return static_cast<int>((z - originZ) * inv); }

    template <bool rowByRow, class Fn>
    bool Visit(const Aabb& q, Fn& fn) const {
      for (const Item& it : listed) {
        const Aabb& b = it.e.bounds;
        if (b.min.x <= q.max.x && q.min.x <= b.max.x && b.min.z <= q.max.z && q.min.z <= b.max.z && fn(it.id, it.e))
          return true;
      }
      int x0, z0, x1, z1;
      if (!Range(q.min.x - reach, q.min.z - reach, q.max.x + reach, q.max.z + reach, x0, z0, x1, z1)) return false;
      const Ground limit{{q.max.x, q.max.z, -q.min.x, -q.min.z}};
      // The rectangles first, a row at a time, without a branch per item: those that meet
      // are noted, and only they are read and handed on, in the walk's order.
      constexpr int kBatch = 128;
      const Item* met[kBatch];
      auto handOn = [&](int count) {
        for (int j = 0; j < count; ++j) {
          const Item& it = *met[j];
          // One over several cells answers only in the first cell it shares with the walk:
          // the row and column of its least corner, or the walk's first where it starts before.
          if (it.spread) [[unlikely]] {
            const CellRow& first = cells[static_cast<size_t>(std::max(z0, Row(it.e.bounds.min.z)))];
            const Item* at = first.items.data();
            const std::less<const Item*> before;
            if (before(&it, at) || !before(&it, at + first.items.size()) ||
                ColumnOf(first, static_cast<int>(&it - at)) != std::max(x0, Column(it.e.bounds.min.x)))
              continue;
          }
          if (fn(it.id, it.e)) return true;
        }
        return false;
      };
      int n = 0;
      for (int z = z0; z <= z1; ++z) {
        const CellRow& row = cells[static_cast<size_t>(z)];
        const int end = row.start[static_cast<size_t>(x1) + 1];
        const Ground* ground = row.ground.data();
        const Item* items = row.items.data();
        for (int k = row.start[static_cast<size_t>(x0)]; k < end;) {
          for (const int stop = std::min(end, k + kBatch - n); k < stop; ++k) {
            met[n] = items + k;
            n += Meets(ground[k], limit);
          }
          if (n == kBatch || (rowByRow && n > 0)) {
            if (handOn(n)) return true;
            n = 0;
          }
        }
      }
      return handOn(n);
    }
    // The column of the row's k-th item.
    int ColumnOf(const CellRow& row, int k) const;
  };
  static bool Meets(const Ground& g, const Ground& limit) {
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(g.v), _mm_load_ps(limit.v))) == 15;
#else
    return (g.v[0] <= limit.v[0]) & (g.v[1] <= limit.v[1]) & (g.v[2] <= limit.v[2]) & (g.v[3] <= limit.v[3]);
#endif
  }
  static Ground GroundOf(const Aabb& b) { return Ground{{b.min.x, b.min.z, -b.max.x, -b.max.z}}; }

  void PlaceEntry(int id);
  void UnplaceEntry(int id);
  // Where the bounds would go in the grid as it is laid out now.
  Place PlaceFor(const Grid& g, const Aabb& b, uint8_t layer) const;
  // Lays the grid of `layer` out again to cover its entries and `more`.
  void Regrow(int layer, const Aabb& more);

  float cell_ = 2.0f;
  Grid grids_[32];
  uint32_t present_ = 0;  // layers with entries
  std::vector<Place> places_;
  std::vector<Entry> entries_;
};

}  // namespace engine
