#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/ColliderGrid.h"

using namespace engine;

namespace {

struct Model {
  bool in = false;
  int layer = 0;
  Aabb bounds;
};

bool MeetOnTheGround(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// Entries of every size joining, moving (most a little, some across the field, some far off
// it), changing layer and leaving at random: each query must visit every entry it meets on
// its layers exactly once, whatever happened before, and the visits must stop when asked.
TEST(ColliderGridTest, VisitsEveryMeetingEntryOnceThroughJoinsMovesAndLeaves) {
  Random::InitState(11);
  auto rnd = [](float a, float b) { return Random::Range(a, b); };
  auto randomBounds = [&] {
    Vector3 c(rnd(-6, 6), rnd(0, 2), rnd(-40, 40));
    const int size = Random::Range(0, 10);
    Vector3 h = size < 7 ? Vector3(rnd(0.0f, 0.6f), 0.9f, rnd(0.0f, 0.6f))  // soldiers
                : size < 9 ? Vector3(rnd(0.5f, 3), 1, rnd(0.5f, 3))           // towers, trenches
                           : Vector3(rnd(6, 40), 0.5f, rnd(6, 60));           // the ground
    if (Random::Range(0, 40) == 0) c += Vector3(rnd(-900, 900), 0, rnd(-900, 900));  // thrown far
    return Aabb{c - h, c + h};
  };
  ColliderGrid grid;
  grid.Reset(2.0f);
  std::vector<Model> model(300);
  std::vector<int> visits(model.size());
  int met = 0;
  for (int round = 0; round < 200; ++round) {
    for (int k = 0; k < 30; ++k) {
      const int id = Random::Range(0, static_cast<int>(model.size()));
      Model& m = model[id];
      const int what = Random::Range(0, 10);
      if (!m.in || what == 0) {
        m.in = true;
        m.layer = Random::Range(0, 3);
        m.bounds = randomBounds();
        grid.Insert(id, ColliderGrid::Entry{m.bounds}, m.layer);
      } else if (what == 1) {
        m.in = false;
        grid.Remove(id);
      } else {
        const Vector3 step = what == 2 ? Vector3(rnd(-8, 8), 0, rnd(-30, 30)) : Vector3(rnd(-0.3f, 0.3f), 0, rnd(-0.3f, 0.3f));
        m.bounds.min += step;
        m.bounds.max += step;
        grid.Move(id, ColliderGrid::Entry{m.bounds});
      }
      ASSERT_EQ(grid.Contains(id), m.in);
    }
    for (int q = 0; q < 20; ++q) {
      Vector3 c(rnd(-10, 10), 1, rnd(-50, 50)), h(rnd(0.1f, 3), 1, rnd(0.1f, 8));
      if (q == 0) c = Vector3(rnd(-900, 900), 1, rnd(-900, 900));
      if (q == 1) h = Vector3(2000, 1, 2000);  // every cell, to the grid's last row and column
      const Aabb box{c - h, c + h};
      const uint32_t mask = static_cast<uint32_t>(Random::Range(1, 8));
      std::fill(visits.begin(), visits.end(), 0);
      grid.Visit(box, mask, [&](int id, const ColliderGrid::Entry& e) {
        ++visits[id];
        EXPECT_EQ(e.bounds.min, model[id].bounds.min);
        return false;
      });
      for (size_t id = 0; id < model.size(); ++id) {
        const Model& m = model[id];
        const bool meets = m.in && ((mask >> m.layer) & 1u) && MeetOnTheGround(m.bounds, box);
        ASSERT_EQ(visits[id], meets ? 1 : 0) << "round " << round << " entry " << id;
        if (meets) ++met;
      }
      int seen = 0;
      EXPECT_EQ(grid.Visit(box, mask, [&](int, const ColliderGrid::Entry&) { return ++seen == 2; }), seen == 2);
    }
  }
  EXPECT_GT(met, 3000);
}

}  // namespace
