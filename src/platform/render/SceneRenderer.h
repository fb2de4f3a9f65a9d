#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "platform/gl/GlMesh.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SoldierMotion.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace platform {

class GlProgram;
class ShadowMap;

// What one frame of the 3D view cost, for the developer panel and benchmarks.
struct SceneDrawStats {
  int meshes = 0;     // mesh instances drawn
  int particles = 0;  // particle quads drawn
  int drawCalls = 0;
  int shadowCasters = 0;  // mesh instances in the shadow map in use (drawn this frame or kept)
  bool shadowMapDrawn = false;  // the map was drawn this frame
  int soldiers = 0;       // posed models in view, and how many of them in the Low meshes
  int lowSoldiers = 0;
  int culled = 0;  // out of the view: renderers, and posed models counted once each
  int triangles = 0;      // in both passes: the software renderer's cost follows it
};

// Draws the main camera's view of the scene: every enabled MeshRenderer on an active
// object the camera's culling mask lets through (gathered by DrawListBuilder), instanced by
// mesh (solid ones first, then the transparent ones back to front), with a directional light
// and ambient and the light's shadows (ShadowMap), soldiers posed by SoldierMotion, and
// particles as camera-facing quads. Small soldiers and small round shapes get coarser meshes.
// Needs a current GL 3.3 context with the table of platform::Gl() loaded.
class SceneRenderer {
 public:
  explicit SceneRenderer(const RenderSettings& settings);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears to the camera's background (a neutral sky without a camera) and draws.
  void Render(const engine::Scene& scene, const engine::Camera* camera, int width, int height);
  const SceneDrawStats& stats() const { return stats_; }

 private:
  void RenderShadows(int width, int height);

  RenderSettings settings_;
  SoldierMotion motion_;
  DrawListBuilder builder_;
  std::unique_ptr<GlProgram> solid_;        // opaque meshes, with the shadow lookup if any
  std::unique_ptr<GlProgram> transparent_;  // see-through meshes and particles
  std::vector<std::unique_ptr<GlMesh>> meshes_;        // by DrawList slot
  std::vector<std::unique_ptr<GlMesh>> shadowMeshes_;  // the same, with instance buffers of their own
  std::unique_ptr<ShadowMap> shadowMap_;               // null with shadows off
  // The map in use: the view it was fitted to, whether it found ground, frames since, casters in it.
  engine::Matrix4 shadowViewProjection_{0.0f};
  bool shadowsFitted_ = false;
  int framesSinceShadows_ = 0;
  int shadowCasters_ = 0;
  DrawList list_;
  std::vector<MeshInstance> batch_;
  SceneDrawStats stats_;
};

}  // namespace platform
