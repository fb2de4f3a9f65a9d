#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/render/ShadowMap.h"

namespace platform {

namespace {
using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

constexpr int kMeshCount = static_cast<int>(engine::PrimitiveMesh::Quad) + 1;
constexpr int kQuad = static_cast<int>(engine::PrimitiveMesh::Quad);
// Meshes kMeshCount.. are the coarse versions, used below this many pixels on screen.
constexpr float kCoarseBelowPixels = 28.0f;
constexpr int kShadowUnit = 1;  // texture unit 0 stays the HUD's
// Each primitive's bounding radius at unit scale, by PrimitiveMesh.
constexpr float kMeshRadius[kMeshCount] = {0.87f, 0.5f, 1.0f, 1.12f, 7.08f, 0.71f};

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;  // world units
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec2 vLocal;
out vec3 vShadow;
void main() {
  vLocal = aPosition.xy;
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // The inverse transpose of a rotation times a scale, without inverting per vertex.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
  vColor = aColor;
  vEmission = aEmission;
  vec4 world = model * vec4(aPosition, 1.0);
  // Looked up a little way out along the normal, so a surface never shadows itself.
  vec3 n = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-12));
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in vec2 vLocal;
in vec3 vShadow;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;  // 0: no shadows this frame
uniform float uShadowTap;       // filter offset in map coordinates; 0 one lookup
out vec4 fragColor;
// How much of the light reaches here, 0..1; outside the map everything is lit.
float Lit() {
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
  if (uShadowTap <= 0.0) return texture(uShadowMap, vShadow);
  vec3 a = vec3(uShadowTap, uShadowTap, 0.0), b = vec3(uShadowTap, -uShadowTap, 0.0);
  return 0.25 * (texture(uShadowMap, vShadow + a) + texture(uShadowMap, vShadow - a) +
                 texture(uShadowMap, vShadow + b) + texture(uShadowMap, vShadow - b));
}
void main() {
  vec3 color = vColor.rgb;
  if (vEmission.w < 0.5) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    if (diffuse > 0.0 && uShadowStrength > 0.0) diffuse *= 1.0 - uShadowStrength * (1.0 - Lit());
    color = color * (uAmbient + uLightColor * diffuse) + vEmission.rgb;
  }
  float alpha = vColor.a;
  if (vEmission.w > 1.5) alpha *= smoothstep(0.5, 0.25, length(vLocal));  // soft round particles
  fragColor = vec4(min(color, vec3(1.0)), alpha);
}
)";

MeshInstance Instance(const Matrix4& model, Vector4 color, const engine::Material* m) {
  Vector4 extra(0.0f);
  if (m) extra = Vector4(m->emission, m->unlit ? 1.0f : 0.0f);
  return {model, color, extra};
}

bool Visible(const engine::Camera& camera, const engine::GameObject& go) {
  return (camera.cullingMask >> go.layer()) & 1u;
}
}  // namespace

SceneRenderer::SceneRenderer(const RenderSettings& settings)
    : settings_(settings), motion_(settings.motion), solid_(2 * kMeshCount), shadowBatches_(kMeshCount) {
  program_ = std::make_unique<GlProgram>(kVertex, kFragment);
  if (settings_.shadows.enabled) {
    shadowMap_ = std::make_unique<ShadowMap>(settings_.shadows);
    for (int i = 0; i < kMeshCount; ++i)
      shadowMeshes_.push_back(std::make_unique<GlMesh>(BuildPrimitive(static_cast<engine::PrimitiveMesh>(i), true)));
  }
  for (bool coarse : {false, true})
    for (int i = 0; i < kMeshCount; ++i)
      meshes_.push_back(std::make_unique<GlMesh>(BuildPrimitive(static_cast<engine::PrimitiveMesh>(i), coarse)));
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::CollectMeshes(const engine::Scene& scene, const engine::Camera& camera, int height) {
  const Matrix4 view = camera.viewMatrix();
  // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
  const float pixelsPerUnit = camera.projectionMatrix()[1][1] * 0.5f * static_cast<float>(height);
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
    const engine::GameObject& go = r->gameObject();
    if (!r->enabled() || !Visible(camera, go)) continue;
    const engine::Animator* animator = go.GetComponentInParent<engine::Animator>();
    Matrix4 model = animator && animator->controller() ? motion_.PosedWorldMatrix(*animator, go)
                                                       : go.transform().localToWorldMatrix();
    const engine::Material* m = r->material;
    Vector4 color = m ? m->color : settings_.fallbackColor;
    int mesh = static_cast<int>(r->mesh);
    const float depth = (view * model[3]).z;
    if (mesh <= static_cast<int>(engine::PrimitiveMesh::Cylinder) && mesh != 0) {
      float extent = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                               glm::length(Vector3(model[2]))});
      float pixels = extent * pixelsPerUnit / (camera.orthographic ? 1.0f : std::max(depth, 0.01f));
      if (pixels < kCoarseBelowPixels) mesh += kMeshCount;
    }
    if (m && m->transparent) {
      transparent_.push_back({mesh, depth, Instance(model, color, m)});
    } else {
      solid_[mesh].push_back(Instance(model, color, m));
      // Glowing things take no light, so they throw no shadow either.
      if (shadowMap_ && r->castShadows && !(m && m->unlit)) casters_.push_back({static_cast<int>(r->mesh), model});
    }
  }
}

void SceneRenderer::CollectParticles(const engine::Scene& scene, const engine::Camera& camera) {
  const Matrix4 view = camera.viewMatrix();
  const Matrix4 facing = glm::mat4_cast(camera.transform().rotation());
  std::vector<engine::ParticleSystem::Particle> particles;
  for (engine::ParticleSystem* ps : scene.FindObjectsOfType<engine::ParticleSystem>()) {
    if (!ps->enabled() || !Visible(camera, ps->gameObject())) continue;
    particles.clear();
    ps->GetParticles(particles);
    const engine::Transform& t = ps->transform();
    Vector4 tint = ps->material ? ps->material->color : settings_.particleColor;
    for (const auto& p : particles) {
      Vector3 world = t.TransformPoint(p.position);
      Matrix4 model = glm::translate(Matrix4(1.0f), world) * facing;
      model = glm::scale(model, Vector3(p.size));
      Vector4 color = p.color * tint;
      color.w *= 1.0f - p.normalizedAge;  // fade out toward death
      MeshInstance inst{model, color, Vector4(0.0f, 0.0f, 0.0f, 2.0f)};  // unlit, round
      transparent_.push_back({kQuad, (view * Vector4(world, 1.0f)).z, inst});
      ++stats_.particles;
    }
  }
}

bool SceneRenderer::RenderShadows(const engine::Camera& camera, int width, int height) {
  if (!shadowMap_ || !shadowMap_->Fit(camera, settings_.lightDirection)) return false;
  // Only casters that can reach the box, and in the coarse meshes: a shadow a few
  // texels across shows no facets, and the light's pass costs as much per vertex as the view's.
  for (auto& list : shadowBatches_) list.clear();
  for (const Caster& c : casters_) {
    const float scale = std::max({glm::length(Vector3(c.model[0])), glm::length(Vector3(c.model[1])),
                                  glm::length(Vector3(c.model[2]))});
    if (shadowMap_->Covers(Vector3(c.model[3]), scale * kMeshRadius[c.mesh]))
      shadowBatches_[c.mesh].push_back({c.model, Vector4(0.0f), Vector4(0.0f)});
  }
  shadowMap_->Begin();
  for (int i = 0; i < kMeshCount; ++i) {
    if (shadowBatches_[i].empty()) continue;
    shadowMeshes_[i]->Draw(shadowBatches_[i]);
    stats_.shadowCasters += static_cast<int>(shadowBatches_[i].size());
    ++stats_.drawCalls;
  }
  shadowMap_->End(width, height);
  return true;
}

void SceneRenderer::Render(const engine::Scene& scene, const engine::Camera* camera, int width, int height) {
  GlApi& gl = Gl();
  stats_ = {};
  gl.Viewport(0, 0, width, height);
  gl.Disable(GL_FRAMEBUFFER_SRGB);  // colours are authored as sRGB values and shaded as such
  Vector4 sky = camera ? camera->backgroundColor : Vector4(0.45f, 0.62f, 0.80f, 1.0f);
  gl.ClearColor(sky.x, sky.y, sky.z, 1.0f);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  for (auto& list : solid_) list.clear();
  casters_.clear();
  transparent_.clear();
  CollectMeshes(scene, *camera, height);
  CollectParticles(scene, *camera);
  const bool shadows = RenderShadows(*camera, width, height);

  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.Disable(GL_CULL_FACE);  // solid shapes need no culling: depth sorts them, mirrored ones included
  gl.Disable(GL_BLEND);
  program_->Use();
  program_->Set("uViewProjection", camera->projectionMatrix() * camera->viewMatrix());
  program_->Set("uLightDirection", engine::Normalized(settings_.lightDirection));
  program_->Set("uLightColor", settings_.lightColor * settings_.lightIntensity);
  program_->Set("uAmbient", settings_.ambient);
  program_->SetInt("uShadowMap", kShadowUnit);
  program_->Set("uShadowStrength", shadows ? settings_.shadows.strength : 0.0f);
  if (shadows) {
    const float tap = settings_.shadows.softness / static_cast<float>(settings_.shadows.mapSize);
    program_->Set("uShadowMatrix", shadowMap_->matrix());
    program_->Set("uNormalOffset", settings_.shadows.normalOffset * shadowMap_->texelWorldSize());
    program_->Set("uShadowTap", tap);
    shadowMap_->BindTexture(kShadowUnit);
  }
  for (int i = 0; i < 2 * kMeshCount; ++i) {
    if (solid_[i].empty()) continue;
    meshes_[i]->Draw(solid_[i]);
    stats_.meshes += static_cast<int>(solid_[i].size());
    ++stats_.drawCalls;
  }

  // Back to front, in runs of one mesh so neighbours still share a draw call.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.DepthMask(GL_FALSE);
  // A see-through shape shows only its near side; otherwise it would blend twice.
  // The left-handed view flips our counter-clockwise triangles to clockwise on screen.
  gl.Enable(GL_CULL_FACE);
  gl.FrontFace(GL_CW);
  gl.CullFace(GL_BACK);
  for (size_t i = 0; i < transparent_.size();) {
    batch_.clear();
    int mesh = transparent_[i].mesh;
    for (; i < transparent_.size() && transparent_[i].mesh == mesh; ++i) batch_.push_back(transparent_[i].instance);
    meshes_[mesh]->Draw(batch_);
    ++stats_.drawCalls;
  }
  stats_.meshes += static_cast<int>(transparent_.size()) - stats_.particles;
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_DEPTH_TEST);
  gl.UseProgram(0);
  if (shadows) {
    gl.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.ActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace platform
