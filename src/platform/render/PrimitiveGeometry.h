#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace platform {

// Position and normal of one vertex; meshes are drawn as indexed triangles.
struct MeshVertex {
  engine::Vector3 position;
  engine::Vector3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// The engine's unit primitives, centred on the origin: a 1-unit cube, a sphere of
// diameter 1, a capsule and a cylinder 1 wide and 2 tall along y, a 10 x 10 plane in xz
// facing +y and a 1 x 1 quad in xy facing -z. Triangles wind counter-clockwise about
// their normals.
// Coarser details build the round shapes with far fewer vertices, for copies that cover only
// a few pixels (the software renderer's cost is mostly per vertex and per triangle): Coarse
// still reads as round, Low is only the outline of a limb a few pixels wide.
enum class MeshDetail { Full, Coarse, Low };
inline constexpr int kMeshDetails = 3;
MeshData BuildPrimitive(engine::PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

}  // namespace platform
