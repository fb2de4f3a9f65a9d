/*
 * Files entries by where they lie on the x-z plane, with a separate grid for each layer. An entry
 * goes into one cell by its centre when small, into each cell its bounds span when larger, and
 * into a sorted list when too large or too far out. entries_ and places_ are indexed by id, and
 * the place recorded there must match what the cells hold, because Move and Remove go straight to
 * those cells. PlaceEntry does the filing and may lay the grid out again through Regrow.
 */
#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxCells = 1 << 16;
// An entry covering more cells than this is listed instead.
constexpr int kLargeCells = 64;
// Cells of room a grid leaves around its entries when it is laid out, so walking soldiers
// seldom make it grow.
constexpr int kRoom = 4;

// Binary search, so the list must stay sorted by id. For an id that isn't there the result is the
// place to insert it.
template <class Item>
auto FindItem(std::vector<Item>& v, int id) {
  return std::lower_bound(v.begin(), v.end(), id, [](const Item& it, int i) { return it.id < i; });
}

float CentreX(const Aabb& b) { return 0.5f * (b.min.x + b.max.x); }
float CentreZ(const Aabb& b) { return 0.5f * (b.min.z + b.max.z); }

// How far the bounds stick out of their centre, with room for the rounding of the centre
// and of the query's reach.
float Reach(const Aabb& b) {
  const float cx = CentreX(b), cz = CentreZ(b);
  const float r = std::max({cx - b.min.x, b.max.x - cx, cz - b.min.z, b.max.z - cz});
  return r * 1.0001f + 1e-5f * (std::abs(cx) + std::abs(cz)) + 1e-6f;
}
}  // namespace

// start holds where each column begins in the row's arrays, plus the end, so column c takes
// start[c] up to start[c + 1]. Ids rise within a column; an absent id gives its insertion point.
size_t ColliderGrid::CellRow::Seek(int column, int id) const {
  const auto first = ids.begin() + start[static_cast<size_t>(column)];
  const auto last = ids.begin() + start[static_cast<size_t>(column) + 1];
  return static_cast<size_t>(std::lower_bound(first, last, id) - ids.begin());
}

void ColliderGrid::CellRow::Insert(int column, const Item& item) {
  const size_t k = Seek(column, item.id);
  // items, ground and ids run in parallel and must change at the same index.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(k), item);
  ground.insert(ground.begin() + static_cast<std::ptrdiff_t>(k), GroundOf(item.e.bounds));
  ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(k), item.id);
  // Later columns shift by one: an insert into column 0 turns start 0, 2, 2, 5 into 0, 3, 3, 6.
  for (size_t c = static_cast<size_t>(column) + 1; c < start.size(); ++c) ++start[c];
}

void ColliderGrid::CellRow::Erase(int column, int id) {
  const size_t k = Seek(column, id);
  if (k == static_cast<size_t>(start[static_cast<size_t>(column) + 1]) || ids[k] != id) return;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
  ground.erase(ground.begin() + static_cast<std::ptrdiff_t>(k));
  ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(k));
  for (size_t c = static_cast<size_t>(column) + 1; c < start.size(); ++c) --start[c];
}

ColliderGrid::Item* ColliderGrid::CellRow::Find(int column, int id) {
  const size_t k = Seek(column, id);
  return k == static_cast<size_t>(start[static_cast<size_t>(column) + 1]) || ids[k] != id ? nullptr : &items[k];
}

// An empty column shares its start with the next: for start 0, 2, 2, 5 and k = 2 the answer is
// column 2, not 1.
int ColliderGrid::Grid::ColumnOf(const CellRow& row, int k) const {
  return static_cast<int>(std::upper_bound(row.start.begin(), row.start.end(), k) - row.start.begin()) - 1;
}

bool ColliderGrid::Grid::Covers(float minX, float minZ, float maxX, float maxZ) const {
  float fx0 = (minX - originX) * inv, fx1 = (maxX - originX) * inv;
  float fz0 = (minZ - originZ) * inv, fz1 = (maxZ - originZ) * inv;
  return fx0 >= 0.0f && fz0 >= 0.0f && fx1 < cols && fz1 < rows;
}

void ColliderGrid::Reset(float cellSize) {
  for (Grid& g : grids_) g = Grid{};
  present_ = 0;
  places_.clear();
  entries_.clear();
  cell_ = std::max(cellSize, 1e-3f);
}

ColliderGrid::Place ColliderGrid::PlaceFor(const Grid& g, const Aabb& b, uint8_t layer) const {
  Place p;
  p.layer = layer;
  const float w = b.max.x - b.min.x, d = b.max.z - b.min.z;
  if (w <= cell_ && d <= cell_) {
    const float cx = CentreX(b), cz = CentreZ(b);
    // One cell is enough for a small entry as long as g.reach is no less than it sticks out from
    // its centre.
    if (g.Covers(cx, cz, cx, cz)) {
      p.where = Where::Centre;
      p.x0 = p.x1 = g.Column(cx);
      p.z0 = p.z1 = g.Row(cz);
    }
  } else if ((w / cell_ + 2.0f) * (d / cell_ + 2.0f) <= kLargeCells && g.Covers(b.min.x, b.min.z, b.max.x, b.max.z)) {
    p.where = Where::Cells;
    g.Range(b.min.x, b.min.z, b.max.x, b.max.z, p.x0, p.z0, p.x1, p.z1);
  }
  return p;
}

void ColliderGrid::Insert(int id, const Entry& e, int layer) {
  if (id >= static_cast<int>(places_.size())) {
    places_.resize(id + 1);
    entries_.resize(id + 1);
  }
  // Without this an id already present would be counted twice and leave its old cells filled.
  if (Contains(id)) Remove(id);
  const uint8_t l = static_cast<uint8_t>(layer & 31);
  places_[id] = Place{};
  places_[id].layer = l;
  entries_[id] = e;
  ++grids_[l].count;
  present_ |= 1u << l;
  PlaceEntry(id);
}

void ColliderGrid::Move(int id, const Entry& e) {
  if (!Contains(id)) return;
  Place& p = places_[id];
  Grid& g = grids_[p.layer];
  entries_[id] = e;
  const Aabb& bounds = e.bounds;
  const Place q = PlaceFor(g, bounds, p.layer);
  if (p.where == Where::Listed && q.where == Where::Out) {
    FindItem(g.listed, id)->e = e;
    return;
  }
  if (q.where == p.where && q.where != Where::Listed && q.x0 == p.x0 && q.z0 == p.z0 && q.x1 == p.x1 &&
      q.z1 == p.z1) {
    // The same cells: only the bounds they hold change.
    if (p.where == Where::Centre) g.reach = std::max(g.reach, Reach(bounds));
    const ColliderGrid::Ground ground = GroundOf(bounds);
    for (int z = p.z0; z <= p.z1; ++z) {
      CellRow& row = g.cells[static_cast<size_t>(z)];
      for (int x = p.x0; x <= p.x1; ++x) {
        Item* it = row.Find(x, id);
        it->e = e;
        row.ground[static_cast<size_t>(it - row.items.data())] = ground;
      }
    }
    return;
  }
  // The old copies must go first: Regrow gathers ids from the cells, so one left behind would be
  // placed twice.
  UnplaceEntry(id);
  PlaceEntry(id);
}

void ColliderGrid::Remove(int id) {
  if (!Contains(id)) return;
  UnplaceEntry(id);
  Place& p = places_[id];
  p.where = Where::Out;
  // The last entry takes the whole grid with it, so the layer's next one starts a fresh layout.
  if (--grids_[p.layer].count == 0) {
    grids_[p.layer] = Grid{};
    present_ &= ~(1u << p.layer);
  }
}

void ColliderGrid::PlaceEntry(int id) {
  Place& p = places_[id];
  Grid& g = grids_[p.layer];
  const Aabb& b = entries_[id].bounds;
  Place q = PlaceFor(g, b, p.layer);
  const float w = b.max.x - b.min.x, d = b.max.z - b.min.z;
  // The 2 added per axis allows for partly covered edge cells: 6 by 6 cells counts as 64 and fits,
  // 7 by 6 as 72 and doesn't.
  const bool fits = (w / cell_ + 2.0f) * (d / cell_ + 2.0f) <= kLargeCells;
  if (q.where == Where::Out && fits) {
    Regrow(p.layer, b);
    q = PlaceFor(g, b, p.layer);
  }
  if (q.where == Where::Out) {
    p.where = Where::Listed;
    g.listed.insert(FindItem(g.listed, id), Item{entries_[id], id, false});
    return;
  }
  p = q;
  // reach only rises here; Regrow sets it to 0 and builds it up again.
  if (p.where == Where::Centre) g.reach = std::max(g.reach, Reach(b));
  const Item item{entries_[id], id, p.where == Where::Cells};
  for (int z = p.z0; z <= p.z1; ++z)
    for (int x = p.x0; x <= p.x1; ++x) g.cells[static_cast<size_t>(z)].Insert(x, item);
}

void ColliderGrid::UnplaceEntry(int id) {
  Place& p = places_[id];
  Grid& g = grids_[p.layer];
  if (p.where == Where::Listed) {
    auto it = FindItem(g.listed, id);
    if (it != g.listed.end() && it->id == id) g.listed.erase(it);
    return;
  }
  if (p.where == Where::Out) return;
  for (int z = p.z0; z <= p.z1; ++z)
    for (int x = p.x0; x <= p.x1; ++x) g.cells[static_cast<size_t>(z)].Erase(x, id);
}

void ColliderGrid::Regrow(int layer, const Aabb& more) {
  Grid& g = grids_[layer];
  // Everything in cells lies within the grid's present extent, so that and the newcomer
  // is all the new layout must cover.
  float minX = more.min.x, minZ = more.min.z, maxX = more.max.x, maxZ = more.max.z;
  // Negated tests, so NaN bounds fail as well as inverted ones.
  if (!(minX <= maxX && minZ <= maxZ)) return;
  if (g.cols > 0) {
    minX = std::min(minX, g.originX);
    minZ = std::min(minZ, g.originZ);
    maxX = std::max(maxX, g.originX + g.cols * cell_);
    maxZ = std::max(maxZ, g.originZ + g.rows * cell_);
  }
  // Bounds 10 wide with cells of 2 give 5 + 1 + 8 = 14 columns, the 8 being kRoom on both sides.
  const double cols = std::floor((static_cast<double>(maxX) - minX) / cell_) + 1.0 + 2 * kRoom;
  const double rows = std::floor((static_cast<double>(maxZ) - minZ) / cell_) + 1.0 + 2 * kRoom;
  if (!(cols * rows <= kMaxCells)) return;  // too spread out: the newcomer is listed

  std::vector<int> inCells;
  for (const CellRow& row : g.cells)
    for (const Item& it : row.items) inCells.push_back(it.id);
  std::sort(inCells.begin(), inCells.end());
  // An entry in several cells was gathered once for each.
  inCells.erase(std::unique(inCells.begin(), inCells.end()), inCells.end());
  g.originX = minX - kRoom * cell_;
  g.originZ = minZ - kRoom * cell_;
  g.inv = 1.0f / cell_;
  g.cols = static_cast<int>(cols);
  g.rows = static_cast<int>(rows);
  g.reach = 0.0f;
  // This empties the cells; entries_ still holds the bounds, so the ids are enough to fill them
  // again.
  g.cells.assign(static_cast<size_t>(g.rows), CellRow{});
  for (CellRow& row : g.cells) row.start.assign(static_cast<size_t>(g.cols) + 1, 0);
  for (int id : inCells) {
    // Ids rise, so each cell fills in order.
    places_[id].where = Where::Out;
    // The new extent takes in the old one, so these find cells without another Regrow. Entries in
    // g.listed are left where they are.
    PlaceEntry(id);
  }
}

}  // namespace engine
