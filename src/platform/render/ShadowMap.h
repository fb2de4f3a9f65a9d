#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "platform/render/RenderSettings.h"

namespace engine {
class Camera;
}

namespace platform {

class GlProgram;

// The directional light's depth map. Fit() aims an orthographic box along the
// light at the part of the ground (up to the caster height) the camera sees, Begin() and
// End() bracket the casters' depth-only draws, and the lit shader samples the map
// through matrix(). Needs a current GL 3.3 context.
class ShadowMap {
 public:
  explicit ShadowMap(const ShadowSettings& settings);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False when the camera sees no ground within reach: nothing to shadow this frame.
  bool Fit(const engine::Camera& camera, engine::Vector3 lightDirection);
  // World to the map's texture coordinates (xy) and depth (z), all in 0..1.
  const engine::Matrix4& matrix() const { return matrix_; }
  // World units one texel covers (the larger side), for offsets in texels.
  float texelWorldSize() const { return texelWorld_; }

  // Whether a caster within `radius` of `center` can throw a shadow inside the box.
  bool Covers(engine::Vector3 center, float radius) const;

  // Binds the map as the target and the depth program; draw the casters' meshes in between.
  void Begin();
  void End(int viewportWidth, int viewportHeight);
  void BindTexture(int unit) const;

 private:
  ShadowSettings settings_;
  std::unique_ptr<GlProgram> depthProgram_;
  unsigned texture_ = 0, framebuffer_ = 0;
  int previousFramebuffer_ = 0;
  engine::Matrix4 viewProjection_{1.0f};
  engine::Matrix4 view_{1.0f};
  engine::Vector3 boxLo_{0.0f}, boxHi_{0.0f};  // the box in light view space
  engine::Matrix4 matrix_{1.0f};
  float texelWorld_ = 0.0f;
};

}  // namespace platform
