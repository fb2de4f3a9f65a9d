/*
 * Builds the vertices, normals and triangle indices of the engine's primitive shapes.
 * BuildPrimitive picks a builder through Build, then passes the mesh to Wound, which settles the
 * triangle order, so the builders need not agree on one. Round shapes list a profile of rings that
 * Revolve spins about y; flat faces come from AddQuad and Cap. These helpers append to the mesh
 * and offset their indices by the vertices already there, so parts can be combined in one mesh.
 */
#include "platform/render/PrimitiveGeometry.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {
using engine::Vector3;
constexpr float kPi = engine::Mathf::PI;

// `u` and `v` reach from the centre to the edges, so they are half the sides: 0.5 gives a face 1
// wide. Each quad has its own four vertices, which keeps its normal flat instead of shared with a
// neighbouring face.
void AddQuad(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({centre - u - v, normal});
  m.vertices.push_back({centre + u - v, normal});
  m.vertices.push_back({centre + u + v, normal});
  m.vertices.push_back({centre - u + v, normal});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Cube() {
  MeshData m;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    Vector3 n = axes[a], u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
    AddQuad(m, n * 0.5f, u, v, n);
    // Swapping u and v turns the winding round, so the opposite face also looks outward.
    AddQuad(m, -n * 0.5f, v, u, -n);
  }
  return m;
}

// A surface of revolution about y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
  float radius, y, nr, ny;
};

// Lays one ring of vertices per profile point and joins neighbouring rings with two triangles per
// segment. A full sphere has 11 rings of 17 vertices, 187 in total.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile) {
    // The first vertex of a ring is repeated at its end, so the last segment can use index s + 1
    // without wrapping.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.radius * c, p.y, p.radius * sn}, engine::Normalized({p.nr * c, p.ny, p.nr * sn})});
    }
  }
  auto ring = static_cast<uint32_t>(segments + 1);
  // Written as r + 1 because size() - 1 would wrap round to a huge number for an empty profile.
  for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // `b` is the vertex at the same angle on the next ring. With 16 segments a ring holds 17, so
      // r 1 and s 2 give a = base + 19 and b = base + 36.
      uint32_t a = base + r * ring + s, b = a + ring;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

// The rim gets vertices of its own, since those of the side carry normals pointing outward rather
// than along y.
void Cap(MeshData& m, float y, float radius, float ny, int segments) {
  auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0}});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Rings of a half-sphere of radius r centred at height y0, from its pole to its equator.
void Hemisphere(std::vector<ProfilePoint>& profile, float r, float y0, bool top, int rings) {
  for (int i = 0; i <= rings; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rings);
    // The bottom half runs the other way, from equator to pole, so a top followed by a bottom
    // forms one profile going steadily down.
    float phi = top ? (kPi * 0.5f) * (1.0f - t) : -(kPi * 0.5f) * t;  // top: pole to equator
    float c = std::cos(phi), s = std::sin(phi);
    profile.push_back({r * c, y0 + r * s, c, s});
  }
}

// Rings and segments of the round shapes, by MeshDetail.
constexpr int kSphereRings[kMeshDetails] = {10, 5, 4}, kSphereSegments[kMeshDetails] = {16, 8, 6};
constexpr int kCapsuleRings[kMeshDetails] = {4, 2, 1}, kCapsuleSegments[kMeshDetails] = {12, 6, 4};
constexpr int kCylinderSegments[kMeshDetails] = {16, 8, 6};

MeshData Sphere(int detail) {
  MeshData m;
  std::vector<ProfilePoint> profile;
  const int rings = kSphereRings[detail];
  for (int i = 0; i <= rings; ++i) {
    // Goes from +90 to -90 degrees; 10 rings make steps of 18 degrees.
    float phi = kPi * 0.5f - kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  Revolve(m, profile, kSphereSegments[detail]);
  return m;
}

MeshData Capsule(int detail) {
  MeshData m;
  std::vector<ProfilePoint> profile;
  Hemisphere(profile, 0.5f, 0.5f, true, kCapsuleRings[detail]);
  // No code is needed for the straight side: Revolve joins the top half's last ring at y 0.5 to
  // this half's first at y -0.5.
  Hemisphere(profile, 0.5f, -0.5f, false, kCapsuleRings[detail]);
  Revolve(m, profile, kCapsuleSegments[detail]);
  return m;
}

MeshData Cylinder(int detail) {
  MeshData m;
  const int segments = kCylinderSegments[detail];
  Revolve(m, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, segments);
  Cap(m, 1.0f, 0.5f, 1.0f, segments);
  Cap(m, -1.0f, 0.5f, -1.0f, segments);
  return m;
}

// Every triangle wound the same way about its normal (counter-clockwise seen from
// outside), so the renderer can cull back faces.
MeshData Wound(MeshData m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    Vector3 facing = glm::cross(b.position - a.position, c.position - a.position);
    // Compares the triangle's facing with the sum of its corner normals and swaps two corners if
    // they oppose. A triangle without area gives zero and is left alone.
    if (glm::dot(facing, a.normal + b.normal + c.normal) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  return m;
}

MeshData Build(engine::PrimitiveMesh mesh, int detail) {
  switch (mesh) {
    case engine::PrimitiveMesh::Cube: return Cube();
    case engine::PrimitiveMesh::Sphere: return Sphere(detail);
    case engine::PrimitiveMesh::Capsule: return Capsule(detail);
    case engine::PrimitiveMesh::Cylinder: return Cylinder(detail);
    case engine::PrimitiveMesh::Plane: {
      MeshData m;
      // Half sides of 5 make the plane 10 by 10. Here u cross v points to -y, against the normal,
      // so Wound flips both triangles.
      AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
      return m;
    }
    case engine::PrimitiveMesh::Quad: {
      MeshData m;
      AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      return m;
    }
  }
  // Reached when the value matches no case above; a cube stands in.
  return Cube();
}

}  // namespace

// The detail becomes an index into the ring and segment tables, so it must be one of the enum's
// values. Cube, plane and quad ignore it.
MeshData BuildPrimitive(engine::PrimitiveMesh mesh, MeshDetail detail) {
  return Wound(Build(mesh, static_cast<int>(detail)));
}

}  // namespace platform
