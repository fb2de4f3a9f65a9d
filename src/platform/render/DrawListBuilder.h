#pragma once
#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "platform/gl/GlMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SoldierMotion.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace platform {

class ShadowMap;

inline constexpr int kPrimitiveCount = 6;  // engine::PrimitiveMesh values
// A drawn mesh: a primitive at a level of detail, detail * kPrimitiveCount + primitive.
inline constexpr int kMeshSlots = kMeshDetails * kPrimitiveCount;
inline constexpr int kQuadSlot = 5;  // engine::PrimitiveMesh::Quad in full detail

// What one frame draws, gathered from the scene before any GL call.
struct DrawList {
  struct Transparent {
    int slot;
    float depth;
    MeshInstance instance;
  };
  std::array<std::vector<MeshInstance>, kMeshSlots> solid;
  std::array<std::vector<MeshInstance>, kMeshSlots> casters;  // into the shadow map (colour unused)
  std::vector<Transparent> transparent;                       // meshes and particles, unsorted
  int particles = 0;
  int soldiers = 0, lowSoldiers = 0, culled = 0;  // culled: renderers out of the view (soldiers count once)

  void Clear();
};

// One walk over the active scene that finds every enabled MeshRenderer and ParticleSystem on
// a layer the camera draws, with the world matrices composed on the way down. A model under
// an Animator with a controller (a soldier) is posed by SoldierMotion, its poses worked out
// once per model; models shorter on screen than the detail settings ask are drawn in the Low
// meshes. Things out of the camera's view are left out, but still cast into the shadow map
// when the light carries their shadow into it.
class DrawListBuilder {
 public:
  DrawListBuilder(const RenderSettings& settings, const SoldierMotion& motion)
      : settings_(settings), motion_(motion) {}

  // `shadows`: fitted for this frame, or null when nothing casts.
  void Build(const engine::Scene& scene, const engine::Camera& camera, int height, const ShadowMap* shadows,
             DrawList& out);

 private:
  // A posed model, for the parts below its animator.
  struct Model {
    engine::Matrix4 world;                            // of the animator's object
    std::array<engine::Matrix4, kMotionRoles> poses;  // root pose times each role's own
    bool low = false;
    bool visible = true;
  };
  struct Node {
    engine::Matrix4 world{1.0f};
    const Model* model = nullptr;
    engine::Matrix4 inModel{1.0f};  // relative to the model's animator
    MotionRole role = MotionRole::None;
    bool ragdoll = false;  // under a simulated rigid body: the physics pose stands
  };
  void Visit(const engine::GameObject& go, const Node& parent);
  // Poses the model whose animator is on `go`; false when nothing of it can show.
  bool BeginModel(const engine::Animator& animator, const engine::Matrix4& world, Model& model);
  void AddMesh(const engine::MeshRenderer& renderer, const Node& node);
  void AddParticles(const engine::ParticleSystem& particles, const Node& node);
  bool InView(engine::Vector3 center, float radius) const;

  const RenderSettings& settings_;
  const SoldierMotion& motion_;
  // Per frame.
  DrawList* out_ = nullptr;
  const engine::Camera* camera_ = nullptr;
  const ShadowMap* shadows_ = nullptr;
  engine::Matrix4 view_{1.0f};
  engine::Matrix4 facing_{1.0f};
  std::array<engine::Vector4, 6> planes_{};  // the view volume's sides, inside where dot >= 0
  float pixelsPerUnit_ = 1.0f;
  std::vector<engine::ParticleSystem::Particle> particles_;
};

}  // namespace platform
