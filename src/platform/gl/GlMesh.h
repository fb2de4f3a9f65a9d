#pragma once
#include <cstddef>
#include <vector>

#include "engine/math/Math.h"
#include "platform/render/PrimitiveGeometry.h"

namespace platform {

// What each drawn copy of a mesh carries.
struct MeshInstance {
  engine::Matrix4 model;
  engine::Vector4 color;
  engine::Vector4 emissionUnlit;  // rgb added light; w 0 lit, 1 unlit, 2 unlit soft disc (particles)
};

// A mesh on the GPU with a per-instance buffer, so every copy of a primitive in the
// scene goes out in one draw call.
class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw(const std::vector<MeshInstance>& instances);
  int triangles() const { return indexCount_ / 3; }

 private:
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
  int indexCount_ = 0;
  std::size_t instanceCapacity_ = 0;
};

}  // namespace platform
