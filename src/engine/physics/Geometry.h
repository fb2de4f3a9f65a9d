#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// Shapes placed in the world, and the exact overlap tests the physics queries use.
// Touching counts as overlapping.
struct Aabb {
  Vector3 min{0.0f};
  Vector3 max{0.0f};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

struct OrientedBox {
  // The centre and size first: a test of an axis-aligned box reads nothing else.
  Vector3 center{0.0f};
  Vector3 halfExtents{0.5f};
  glm::mat3 axes{1.0f};  // columns are the box's unit x, y, z in world space
  static OrientedBox From(Vector3 center, Vector3 halfExtents, Quaternion rotation);
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// A collider's shape as the queries see it. Capsules are the segment center ± segment
// swept by radius; spheres use center and radius; boxes use box.
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  OrientedBox box;
  float radius = 0.0f;
  Vector3 segment{0.0f};  // capsule: half of the core segment
  uint8_t axis = 1;       // capsule: the local axis it runs along
  Vector3 center() const { return box.center; }
};

Aabb BoundsOf(const OrientedBox& b);
Aabb BoundsOf(const WorldShape& s);
// How far the bounds reach from the centre each way: BoundsOf is the centre minus and
// plus it, so a shape that only moved may keep it.
Vector3 ExtentOf(const OrientedBox& b);
Vector3 ExtentOf(const WorldShape& s);
inline Aabb BoundsAround(Vector3 center, Vector3 extent) { return {center - extent, center + extent}; }

// The cells [x0, x1] × [z0, z1] of a grid of cols × rows square cells, 1 / inv wide from
// (originX, originZ), that the ground rectangle [minX, maxX] × [minZ, maxZ] touches; false
// when it touches none.
inline bool GridCellSpan(float originX, float originZ, float inv, int cols, int rows, float minX, float minZ,
                         float maxX, float maxZ, int& x0, int& z0, int& x1, int& z1) {
  const float fx0 = (minX - originX) * inv, fx1 = (maxX - originX) * inv;
  const float fz0 = (minZ - originZ) * inv, fz1 = (maxZ - originZ) * inv;
  if (!(fx1 >= 0.0f && fz1 >= 0.0f && fx0 < cols && fz0 < rows)) return false;
  x0 = fx0 > 0.0f ? static_cast<int>(fx0) : 0;
  z0 = fz0 > 0.0f ? static_cast<int>(fz0) : 0;
  x1 = std::min(cols - 1, static_cast<int>(fx1));
  z1 = std::min(rows - 1, static_cast<int>(fz1));
  return true;
}

// Squared distance from the segment a..b to the box [-h, h], all in the box's own frame.
float SegmentBoxDistanceSq(Vector3 a, Vector3 b, Vector3 h);
// Squared distance from the point to the segment a..b.
float PointSegmentDistanceSq(Vector3 p, Vector3 a, Vector3 b);
bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b);
// Whether the box's axes are the world's (up to sign): soldiers face straight up or down the field.
bool IsAxisAligned(const OrientedBox& b);
// Two axis-aligned boxes: 1 when they overlap, 0 when apart, -1 when they are so near
// touching that only the full test (with its rounding allowance) may say.
int AlignedBoxesIntersect(const OrientedBox& a, const OrientedBox& b);
inline int AlignedBoxesIntersect(Vector3 centerA, Vector3 halfA, Vector3 centerB, Vector3 halfB) {
  const Vector3 d = glm::abs(centerB - centerA);
  const Vector3 reach = halfA + halfB;
  // Wider than both the axes' tilt allowance and the full test's padding (summed as a tree:
  // a chain of additions would hold up every query's test of every candidate).
  const float slack = 1e-4f + 1e-5f * (((d.x + d.y) + (d.z + reach.x)) + (reach.y + reach.z));
  const Vector3 gap = d - reach;
  // Without branches: a query's candidates touch or not at random.
  const int near = (gap.x <= slack) & (gap.y <= slack) & (gap.z <= slack);
  const int sure = (gap.x < -slack) & (gap.y < -slack) & (gap.z < -slack);
  return near * (2 * sure - 1);
}
// The same for an axis-aligned box and an upright capsule (its core along the world's y).
bool IsUpright(const WorldShape& capsule);
int AlignedBoxUprightCapsuleIntersect(const OrientedBox& a, const WorldShape& capsule);
// The same from the box's centre and half extents and the capsule's centre, half core
// length and radius.
inline int AlignedBoxUprightCapsuleIntersect(Vector3 center, Vector3 halfExtents, Vector3 capsuleCenter,
                                             float coreHalf, float radius) {
  // The core is a vertical segment: its distance to the box splits into the ground plane
  // and the height.
  const Vector3 d = glm::abs(capsuleCenter - center);
  const Vector3 out = glm::max(d - halfExtents - Vector3(0.0f, coreHalf, 0.0f), Vector3(0.0f));
  const float dist2 = glm::dot(out, out);
  const float slack = 1e-4f + 1e-5f * (((d.x + d.y) + (d.z + coreHalf)) +
                                       ((halfExtents.x + halfExtents.y) + (halfExtents.z + radius)));
  const float far = radius + slack, near = radius - slack > 0.0f ? radius - slack : 0.0f;
  const int within = dist2 <= far * far, sure = dist2 < near * near;
  return within * (2 * sure - 1);
}
bool Intersects(const OrientedBox& query, const WorldShape& s);

// A box query made ready once, for a caller that asks about the same box again: its bounds
// and whether it is axis-aligned.
struct BoxQuery {
  // What a check of an axis-aligned box against the usual shapes reads, in its first 52 bytes.
  bool aligned = false;
  Aabb bounds;
  OrientedBox box;
  Vector3 extent{0.0f};  // of the bounds
  // The inner box of an axis-aligned query of this centre and size: whatever lies within it
  // is held by the box, by more than its tilt and rounding allow.
  static void InnerOf(Vector3 center, Vector3 half, Vector3& min, Vector3& max) {
    const Vector3 slack = Vector3(1e-4f) + 1e-5f * (glm::abs(center) + half);
    min = center - half + slack;
    max = center + half - slack;
  }
  static BoxQuery Of(const OrientedBox& box);
  // The same box with its centre here: what Of gives for it, without making the axes again.
  BoxQuery MovedTo(Vector3 center) const;
};
bool SphereIntersects(Vector3 center, float radius, const WorldShape& s);

}  // namespace engine
