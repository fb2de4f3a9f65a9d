/*
 * Turns the scene into lists of mesh instances, sorted by mesh slot for solid things and shadow
 * casters, with transparent meshes and particles in one list with their depths. Build derives the
 * per-frame camera values, then Visit descends from the roots, passing each child a Node with its
 * matrices, model and role. Visit calls BeginModel before the parts below an animator, so AddMesh
 * can rely on the model's poses, visibility and detail. Build appends to its output, so the caller
 * clears the list between frames.
 */
#include "platform/render/DrawListBuilder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "platform/render/ShadowMap.h"

namespace platform {

namespace {
using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

// Each primitive's bounding radius at unit scale, by PrimitiveMesh.
constexpr float kMeshRadius[kPrimitiveCount] = {0.87f, 0.5f, 1.0f, 1.12f, 7.08f, 0.71f};
// Primitives above kCube up to kCylinder, values 1 to 3, are those AddMesh may switch to Coarse
// when they look small.
constexpr int kCube = 0, kCylinder = 3;

Matrix4 LocalMatrix(const engine::Transform& t) {
  return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(Matrix4(1.0f), t.localScale());
}

// The longest column gives the largest stretch, so a radius of 0.5 under scale (1, 3, 1) becomes
// 1.5 and the sphere still encloses the mesh.
float LargestScale(const Matrix4& m) {
  return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

MeshInstance Instance(const Matrix4& model, Vector4 color, const engine::Material* m) {
  Vector4 extra(0.0f);
  if (m) extra = Vector4(m->emission, m->unlit ? 1.0f : 0.0f);
  return {model, color, extra};
}

// With 6 primitives, a detail of value 1 and primitive 3 give slot 1 * 6 + 3 = 9.
int Slot(MeshDetail detail, int primitive) { return static_cast<int>(detail) * kPrimitiveCount + primitive; }
}  // namespace

void DrawList::Clear() {
  // Clearing a vector keeps its capacity, so a reused list seldom allocates.
  for (auto& list : solid) list.clear();
  for (auto& list : casters) list.clear();
  transparent.clear();
  particles = soldiers = lowSoldiers = culled = 0;
}

void DrawListBuilder::Build(const engine::Scene& scene, const engine::Camera& camera, int height,
                            const ShadowMap* shadows, DrawList& out) {
  out_ = &out;
  camera_ = &camera;
  shadows_ = shadows;
  view_ = camera.viewMatrix();
  facing_ = glm::mat4_cast(camera.transform().rotation());
  // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
  pixelsPerUnit_ = camera.projectionMatrix()[1][1] * 0.5f * static_cast<float>(height);
  // The view volume's sides from the rows of the clip matrix.
  const Matrix4 clip = glm::transpose(camera.projectionMatrix() * view_);
  for (int i = 0; i < 3; ++i) {
    // A point is inside when -w <= x, y, z <= w in clip space; each inequality becomes one plane,
    // as row 3 plus or minus row i.
    planes_[2 * i] = clip[3] + clip[i];
    planes_[2 * i + 1] = clip[3] - clip[i];
  }
  // With unit normals the plane test gives distances in world units, which InView can compare with
  // a radius. The floor avoids dividing by zero.
  for (Vector4& p : planes_) p /= std::max(glm::length(Vector3(p)), 1e-12f);
  const Node top;
  for (const engine::GameObject* root : scene.roots())
    if (root) Visit(*root, top);
}

bool DrawListBuilder::InView(Vector3 center, float radius) const {
  // A sphere is rejected only when wholly behind one plane: with radius 0.5, a distance of -0.4
  // stays and -0.6 goes. Near a corner it may pass while outside, which costs a draw but loses
  // nothing visible.
  for (const Vector4& p : planes_)
    if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
  return true;
}

void DrawListBuilder::Visit(const engine::GameObject& go, const Node& parent) {
  if (!go.activeInHierarchy()) return;
  const Matrix4 local = LocalMatrix(go.transform());
  Node node = parent;
  node.world = parent.world * local;
  if (parent.model) {
    node.inModel = parent.inModel * local;
    // A part whose name has no role keeps the one inherited from its parent, so it moves with that
    // limb.
    if (MotionRole r = settings_.motion.RoleOf(go.name()); r != MotionRole::None) node.role = r;
  }
  // The nearest body decides: a kinematic one below a simulated one turns the flag off again.
  if (const auto* body = go.GetComponent<engine::Rigidbody>())
    node.ragdoll = body->enabled() && !body->isKinematic();
  // Nodes below point at this local, which stays alive until the recursion into the children
  // returns.
  Model model;
  if (const auto* animator = go.GetComponent<engine::Animator>()) {
    if (animator->controller()) {
      // Returning here drops the whole subtree, before its poses are computed.
      if (!BeginModel(*animator, node.world, model)) return;
      node.model = &model;
      node.inModel = Matrix4(1.0f);
      node.role = MotionRole::None;
    } else {
      node.model = nullptr;  // the nearest animator has nothing to pose
    }
  }
  for (const auto& c : go.components()) {
    // Layer 8, for instance, needs bit 8 of the mask. Skipping a component does not skip the
    // object's children.
    if (!c->enabled() || !((camera_->cullingMask >> go.layer()) & 1u)) continue;
    if (engine::GameObject::IsA<engine::MeshRenderer>(*c))
      AddMesh(static_cast<const engine::MeshRenderer&>(*c), node);
    else if (engine::GameObject::IsA<engine::ParticleSystem>(*c))
      AddParticles(static_cast<const engine::ParticleSystem&>(*c), node);
  }
  for (const engine::Transform* child : go.transform().children()) Visit(child->gameObject(), node);
}

bool DrawListBuilder::BeginModel(const engine::Animator& animator, const Matrix4& world, Model& model) {
  const float scale = LargestScale(world);
  const float tall = settings_.detail.modelHeight * scale;
  const Vector3 center = Vector3(world * Vector4(0.0f, settings_.detail.modelHeight * 0.5f, 0.0f, 1.0f));
  // Generous: limbs swing and winners jump out of the standing outline.
  const float radius = tall;
  model.visible = InView(center, radius);
  if (!model.visible && !(shadows_ && shadows_->Covers(center, radius))) {
    ++out_->culled;
    return false;
  }
  model.world = world;
  model.poses = motion_.PoseMatrices(animator);
  // View z counts as distance ahead. The floor makes a model at or behind the camera look huge, so
  // it gets full detail and the division stays defined.
  const float depth = std::max((view_ * Vector4(center, 1.0f)).z, 0.01f);
  const float pixels = tall * pixelsPerUnit_ / (camera_->orthographic ? 1.0f : depth);
  model.low = pixels < settings_.detail.lowBelowPixels;
  if (model.visible) {
    ++out_->soldiers;
    out_->lowSoldiers += model.low;
  } else {
    ++out_->culled;
  }
  return true;
}

void DrawListBuilder::AddMesh(const engine::MeshRenderer& renderer, const Node& node) {
  const auto* r = &renderer;
  const int primitive = static_cast<int>(r->mesh);
  const bool posed = node.model && !node.ragdoll;
  // A posed part goes from its place in the model through its role's pose into the world; a
  // ragdoll part uses its own world matrix.
  const Matrix4 model =
      posed ? node.model->world * node.model->poses[static_cast<int>(node.role)] * node.inModel : node.world;
  const engine::Material* m = r->material;
  const bool opaque = !(m && m->transparent);
  // Glowing things take no light, so they throw no shadow either.
  const bool casts = shadows_ && r->castShadows && opaque && !(m && m->unlit);
  const float radius = kMeshRadius[primitive] * LargestScale(model);
  const Vector3 at(model[3]);
  bool visible = node.model ? node.model->visible : true;
  // Ragdoll parts fly free of the model's outline; everything else not posed is culled alone.
  if (!node.model || node.ragdoll) visible = InView(at, radius);
  if (!visible) {
    // Parts of a model are not counted, as BeginModel already counted it once.
    if (!node.model) ++out_->culled;
    if (casts && shadows_->Covers(at, radius))
      out_->casters[Slot(node.model ? MeshDetail::Low : MeshDetail::Coarse, primitive)].push_back(
          {model, Vector4(0.0f), Vector4(0.0f)});
    return;
  }
  const float depth = (view_ * model[3]).z;
  MeshDetail detail = MeshDetail::Full;
  if (node.model && node.model->low) {
    detail = MeshDetail::Low;
  } else if (primitive > kCube && primitive <= kCylinder) {
    // A cylinder of radius 1.12 at distance 20, with 540 pixels per unit, covers about 30 pixels.
    const float pixels = radius * pixelsPerUnit_ / (camera_->orthographic ? 1.0f : std::max(depth, 0.01f));
    if (pixels < settings_.detail.coarseBelowPixels) detail = MeshDetail::Coarse;
  }
  const Vector4 color = m ? m->color : settings_.fallbackColor;
  if (!opaque) {
    // Leaving here loses no shadow, since `casts` requires an opaque material.
    out_->transparent.push_back({Slot(detail, primitive), depth, Instance(model, color, m)});
    return;
  }
  out_->solid[Slot(detail, primitive)].push_back(Instance(model, color, m));
  // A shadow a few texels across shows no facets: models cast in their Low meshes, the rest
  // in the Coarse ones.
  if (casts && shadows_->Covers(at, radius))
    out_->casters[Slot(node.model ? MeshDetail::Low : MeshDetail::Coarse, primitive)].push_back(
        {model, Vector4(0.0f), Vector4(0.0f)});
}

void DrawListBuilder::AddParticles(const engine::ParticleSystem& ps, const Node& node) {
  particles_.clear();
  ps.GetParticles(particles_);
  const Vector4 tint = ps.material ? ps.material->color : settings_.particleColor;
  for (const auto& p : particles_) {
    const Vector3 world(node.world * Vector4(p.position, 1.0f));
    if (!InView(world, p.size)) continue;
    // The camera's rotation turns the quad to face the view, and scaling last sizes it about its
    // own centre.
    Matrix4 model = glm::translate(Matrix4(1.0f), world) * facing_;
    model = glm::scale(model, Vector3(p.size));
    Vector4 color = p.color * tint;
    color.w *= 1.0f - p.normalizedAge;                                 // fade out toward death
    MeshInstance inst{model, color, Vector4(0.0f, 0.0f, 0.0f, 2.0f)};  // unlit, round
    out_->transparent.push_back({kQuadSlot, (view_ * Vector4(world, 1.0f)).z, inst});
    ++out_->particles;
  }
}

}  // namespace platform
