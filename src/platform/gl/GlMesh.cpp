/*
 * Uploads a mesh's vertices and indices once, then draws many copies of it from an instance buffer
 * that is rewritten on each draw. The constructor records the attribute layout in a vertex array
 * object, so Draw only has to bind that, refill the instance data and issue one call. These
 * methods need a loaded function table and a current context.
 */
#include "platform/gl/GlMesh.h"

#include "platform/gl/GlApi.h"

namespace platform {

GlMesh::GlMesh(const MeshData& data) : indexCount_(static_cast<int>(data.indices.size())) {
  GlApi& gl = Gl();
  gl.GenVertexArrays(1, &vao_);
  gl.BindVertexArray(vao_);
  gl.GenBuffers(1, &vertexBuffer_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                data.vertices.data(), GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                         reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl.GenBuffers(1, &indexBuffer_);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                data.indices.data(), GL_STATIC_DRAW);

  gl.GenBuffers(1, &instanceBuffer_);
  // VertexAttribPointer captures the buffer bound at that moment, so this bind must come before
  // the loop. Attributes 0 and 1 keep pointing at the vertex buffer.
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Attributes 2..5 the model matrix's columns, 6 the colour, 7 emission and the unlit flag.
  for (int i = 0; i < 6; ++i) {
    GLuint loc = 2 + i;
    gl.EnableVertexAttribArray(loc);
    gl.VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                           reinterpret_cast<void*>(sizeof(engine::Vector4) * i));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    gl.VertexAttribDivisor(loc, 1);
  }
  gl.BindVertexArray(0);
}

GlMesh::~GlMesh() {
  GlApi& gl = Gl();
  if (!gl.DeleteBuffers) return;  // the context is gone with its objects
  GLuint buffers[] = {vertexBuffer_, indexBuffer_, instanceBuffer_};
  gl.DeleteBuffers(3, buffers);
  gl.DeleteVertexArrays(1, &vao_);
}

void GlMesh::Draw(const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  GlApi& gl = Gl();
  gl.BindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state, unlike the index buffer's,
  // so it is set again before the upload.
  gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance));
  // Growing to twice the need keeps reallocation rare: 10 instances reserve 20, 15 then fit, and
  // 21 reserve 42. The storage is allocated empty and filled by the upload below.
  if (instances.size() > instanceCapacity_) {
    instanceCapacity_ = instances.size() * 2;
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                  GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  gl.DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                           static_cast<GLsizei>(instances.size()));
  gl.BindVertexArray(0);
}

}  // namespace platform
