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

constexpr int kShadowUnit = 1;  // texture unit 0 stays the HUD's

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

}  // namespace

SceneRenderer::SceneRenderer(const RenderSettings& settings)
    : settings_(settings), motion_(settings.motion), builder_(settings_, motion_) {
  program_ = std::make_unique<GlProgram>(kVertex, kFragment);
  if (settings_.shadows.enabled) shadowMap_ = std::make_unique<ShadowMap>(settings_.shadows);
  for (int slot = 0; slot < kMeshSlots; ++slot)
    meshes_.push_back(std::make_unique<GlMesh>(BuildPrimitive(static_cast<engine::PrimitiveMesh>(slot % kPrimitiveCount),
                                                              static_cast<MeshDetail>(slot / kPrimitiveCount))));
  // The light's pass streams its own instances: a buffer shared with the view's pass would
  // have to wait for the shadow map to be drawn before it could be filled again.
  if (shadowMap_)
    for (int slot = 0; slot < kMeshSlots; ++slot)
      shadowMeshes_.push_back(std::make_unique<GlMesh>(BuildPrimitive(
          static_cast<engine::PrimitiveMesh>(slot % kPrimitiveCount), static_cast<MeshDetail>(slot / kPrimitiveCount))));
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::RenderShadows(int width, int height) {
  shadowMap_->Begin();
  for (int i = 0; i < kMeshSlots; ++i) {
    const auto& list = list_.casters[static_cast<size_t>(i)];
    if (list.empty()) continue;
    shadowMeshes_[i]->Draw(list);
    stats_.shadowCasters += static_cast<int>(list.size());
    stats_.triangles += shadowMeshes_[i]->triangles() * static_cast<int>(list.size());
    ++stats_.drawCalls;
  }
  shadowMap_->End(width, height);
}

void SceneRenderer::Render(const engine::Scene& scene, const engine::Camera* camera, int width, int height) {
  GlApi& gl = Gl();
  stats_ = {};
  // The light's pass goes first: switching targets after the view's clear would make the
  // software renderer finish that clear on its own and read the cleared picture back in.
  bool shadows = false;
  if (camera) {
    // Shadows need ground in reach of the view: fitted first, so the walk knows what can cast.
    shadows = shadowMap_ && shadowMap_->Fit(*camera, settings_.lightDirection);
    list_.Clear();
    builder_.Build(scene, *camera, height, shadows ? shadowMap_.get() : nullptr, list_);
    stats_.particles = list_.particles;
    stats_.soldiers = list_.soldiers;
    stats_.lowSoldiers = list_.lowSoldiers;
    stats_.culled = list_.culled;
    if (shadows) RenderShadows(width, height);
  }
  gl.Viewport(0, 0, width, height);
  gl.Disable(GL_FRAMEBUFFER_SRGB);  // colours are authored as sRGB values and shaded as such
  Vector4 sky = camera ? camera->backgroundColor : Vector4(0.45f, 0.62f, 0.80f, 1.0f);
  gl.ClearColor(sky.x, sky.y, sky.z, 1.0f);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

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
  for (int i = 0; i < kMeshSlots; ++i) {
    const auto& list = list_.solid[static_cast<size_t>(i)];
    if (list.empty()) continue;
    meshes_[i]->Draw(list);
    stats_.meshes += static_cast<int>(list.size());
    stats_.triangles += meshes_[i]->triangles() * static_cast<int>(list.size());
    ++stats_.drawCalls;
  }

  // Back to front, in runs of one mesh so neighbours still share a draw call.
  auto& transparent = list_.transparent;
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawList::Transparent& a, const DrawList::Transparent& b) { return a.depth > b.depth; });
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.DepthMask(GL_FALSE);
  // A see-through shape shows only its near side; otherwise it would blend twice.
  // The left-handed view flips our counter-clockwise triangles to clockwise on screen.
  gl.Enable(GL_CULL_FACE);
  gl.FrontFace(GL_CW);
  gl.CullFace(GL_BACK);
  for (size_t i = 0; i < transparent.size();) {
    batch_.clear();
    const int slot = transparent[i].slot;
    for (; i < transparent.size() && transparent[i].slot == slot; ++i) batch_.push_back(transparent[i].instance);
    meshes_[slot]->Draw(batch_);
    stats_.triangles += meshes_[slot]->triangles() * static_cast<int>(batch_.size());
    ++stats_.drawCalls;
  }
  stats_.meshes += static_cast<int>(transparent.size()) - stats_.particles;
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
