#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

OrientedBox OrientedBox::From(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
  OrientedBox b;
  b.center = center;
  b.axes = glm::mat3_cast(glm::normalize(rotation));
  b.halfExtents = glm::abs(halfExtents);
  return b;
}

Vector3 ExtentOf(const OrientedBox& b) {
  return glm::abs(b.axes[0]) * b.halfExtents.x + glm::abs(b.axes[1]) * b.halfExtents.y +
         glm::abs(b.axes[2]) * b.halfExtents.z;
}

Aabb BoundsOf(const OrientedBox& b) { return BoundsAround(b.center, ExtentOf(b)); }

Vector3 ExtentOf(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return ExtentOf(s.box);
    case ShapeKind::Sphere:
      return Vector3(s.radius);
    case ShapeKind::Capsule:
      return glm::abs(s.segment) + Vector3(s.radius);
  }
  return Vector3(0.0f);
}

Aabb BoundsOf(const WorldShape& s) { return BoundsAround(s.box.center, ExtentOf(s)); }

namespace {

// How far p lies outside [-h, h] along each axis.
Vector3 Excess(Vector3 p, Vector3 h) { return glm::max(glm::abs(p) - h, Vector3(0.0f)); }

float PointBoxDistanceSq(Vector3 p, Vector3 h) {
  Vector3 e = Excess(p, h);
  return glm::dot(e, e);
}

}  // namespace

float SegmentBoxDistanceSq(Vector3 a, Vector3 b, Vector3 h) {
  // The squared distance along the segment is a convex piecewise quadratic in t whose
  // pieces change where a coordinate crosses a face plane. Minimise each piece exactly.
  Vector3 d = b - a;
  float ts[8];
  int n = 0;
  ts[n++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (float face : {-h[i], h[i]}) {
      float t = (face - a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) ts[n++] = t;
    }
  }
  ts[n++] = 1.0f;
  std::sort(ts, ts + n);
  float best = std::min(PointBoxDistanceSq(a, h), PointBoxDistanceSq(b, h));
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = ts[k], t1 = ts[k + 1];
    if (t1 - t0 <= 0.0f) continue;
    float mid = 0.5f * (t0 + t1);
    // On this piece each outside axis contributes (p_i(t) - face_i)^2.
    float qa = 0.0f, qb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      float p = a[i] + d[i] * mid;
      float face;
      if (p > h[i])
        face = h[i];
      else if (p < -h[i])
        face = -h[i];
      else
        continue;
      float off = a[i] - face;
      qa += d[i] * d[i];
      qb += 2.0f * d[i] * off;
    }
    if (qa <= 0.0f) continue;
    float t = std::clamp(-qb / (2.0f * qa), t0, t1);
    best = std::min(best, PointBoxDistanceSq(a + d * t, h));
  }
  return best;
}

float PointSegmentDistanceSq(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 d = b - a;
  float len2 = glm::dot(d, d);
  float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
  Vector3 q = a + d * t - p;
  return glm::dot(q, q);
}

bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
  constexpr float kEps = 1e-6f;
  Vector3 tw = b.center - a.center;
  float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
  const Vector3& ea = a.halfExtents;
  const Vector3& eb = b.halfExtents;
  // b's centre inside a: no axis below can separate them. Along a's faces that is plain;
  // along the other axes the centre's offset is at most a's own reach, and kEps in AbsR
  // pads that reach by far more than the rounding of either side, so the full test would
  // answer the same. Most boxes a range query meets stand well inside it.
  if (std::abs(t[0]) <= ea[0] && std::abs(t[1]) <= ea[1] && std::abs(t[2]) <= ea[2]) return true;
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(a.axes[i], b.axes[j]);
      AbsR[i][j] = std::abs(R[i][j]) + kEps;
    }
  for (int i = 0; i < 3; ++i) {
    float ra = ea[i], rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rb = eb[j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool IsAxisAligned(const OrientedBox& b) {
  constexpr float kTilt = 1e-5f;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      if (r != c && std::abs(b.axes[c][r]) > kTilt) return false;
  return true;
}

int AlignedBoxesIntersect(const OrientedBox& a, const OrientedBox& b) {
  return AlignedBoxesIntersect(a.center, a.halfExtents, b.center, b.halfExtents);
}

bool IsUpright(const WorldShape& s) {
  constexpr float kTilt = 1e-5f;
  return s.kind == ShapeKind::Capsule && std::abs(s.segment.x) <= kTilt && std::abs(s.segment.z) <= kTilt;
}

int AlignedBoxUprightCapsuleIntersect(const OrientedBox& a, const WorldShape& s) {
  return AlignedBoxUprightCapsuleIntersect(a.center, a.halfExtents, s.box.center, std::abs(s.segment.y), s.radius);
}

bool Intersects(const OrientedBox& q, const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return BoxesIntersect(q, s.box);
    case ShapeKind::Sphere: {
      Vector3 local = glm::transpose(q.axes) * (s.box.center - q.center);
      return PointBoxDistanceSq(local, q.halfExtents) <= s.radius * s.radius;
    }
    case ShapeKind::Capsule: {
      glm::mat3 inv = glm::transpose(q.axes);
      Vector3 c = inv * (s.box.center - q.center);
      Vector3 seg = inv * s.segment;
      const Vector3& h = q.halfExtents;
      float r2 = s.radius * s.radius;
      // Cheap exact answers first: apart along a face normal of the box, or an end or the
      // middle of the core within reach; the full minimisation only for the rest.
      Vector3 ext = glm::abs(seg) + Vector3(s.radius);
      if (glm::any(glm::greaterThan(glm::abs(c) - ext, h))) return false;
      if (PointBoxDistanceSq(c, h) <= r2 || PointBoxDistanceSq(c - seg, h) <= r2 || PointBoxDistanceSq(c + seg, h) <= r2)
        return true;
      return SegmentBoxDistanceSq(c - seg, c + seg, h) <= r2;
    }
  }
  return false;
}

BoxQuery BoxQuery::Of(const OrientedBox& box) {
  BoxQuery q;
  q.box = box;
  q.extent = ExtentOf(box);
  q.aligned = IsAxisAligned(box);
  return q.MovedTo(box.center);
}

BoxQuery BoxQuery::MovedTo(Vector3 center) const {
  BoxQuery q = *this;
  q.box.center = center;
  q.bounds = BoundsAround(center, extent);
  return q;
}

bool SphereIntersects(Vector3 center, float radius, const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      Vector3 local = glm::transpose(s.box.axes) * (center - s.box.center);
      return PointBoxDistanceSq(local, s.box.halfExtents) <= radius * radius;
    }
    case ShapeKind::Sphere: {
      float r = radius + s.radius;
      Vector3 d = center - s.box.center;
      return glm::dot(d, d) <= r * r;
    }
    case ShapeKind::Capsule: {
      float r = radius + s.radius;
      return PointSegmentDistanceSq(center, s.box.center - s.segment, s.box.center + s.segment) <= r * r;
    }
  }
  return false;
}

}  // namespace engine
