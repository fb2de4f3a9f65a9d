#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "platform/gl/GlMesh.h"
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
  int shadowCasters = 0;  // mesh instances drawn into the shadow map
};

// Draws the main camera's view of the scene: every enabled MeshRenderer on an active
// object the camera's culling mask lets through, instanced by primitive (solid ones
// first, then the transparent ones back to front), with a directional light and
// ambient and the light's shadows (ShadowMap), soldiers posed by SoldierMotion, and particles as camera-facing quads. Round
// shapes only a few pixels tall are drawn with coarse meshes.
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
  struct Transparent {
    int mesh;
    float depth;
    MeshInstance instance;
  };
  void CollectMeshes(const engine::Scene& scene, const engine::Camera& camera, int height);
  void CollectParticles(const engine::Scene& scene, const engine::Camera& camera);
  // The casters into the shadow map; false when there are no shadows this frame.
  bool RenderShadows(const engine::Camera& camera, int width, int height);

  RenderSettings settings_;
  SoldierMotion motion_;
  std::unique_ptr<GlProgram> program_;
  std::vector<std::unique_ptr<GlMesh>> meshes_;  // by PrimitiveMesh, then their coarse versions
  std::unique_ptr<ShadowMap> shadowMap_;  // null with shadows off
  std::vector<std::vector<MeshInstance>> solid_;
  struct Caster {
    int mesh;  // PrimitiveMesh
    engine::Matrix4 model;
  };
  std::vector<Caster> casters_;
  std::vector<std::unique_ptr<GlMesh>> shadowMeshes_;  // coarse, by PrimitiveMesh, with buffers of their own
  std::vector<std::vector<MeshInstance>> shadowBatches_;
  std::vector<Transparent> transparent_;
  std::vector<MeshInstance> batch_;
  SceneDrawStats stats_;
};

}  // namespace platform
