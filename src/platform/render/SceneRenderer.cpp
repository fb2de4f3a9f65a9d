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
#include "platform/render/SceneShaders.h"
#include "platform/render/ShadowMap.h"

namespace platform {

namespace {
using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

constexpr int kShadowUnit = 1;  // texture unit 0 stays the HUD's

// The lit programs' light, the same for both passes.
void SetLight(const GlProgram& program, const RenderSettings& settings, const Matrix4& viewProjection) {
  program.Use();
  program.Set("uViewProjection", viewProjection);
  program.Set("uLightDirection", engine::Normalized(settings.lightDirection));
  program.Set("uLightColor", settings.lightColor * settings.lightIntensity);
  program.Set("uAmbient", settings.ambient);
}

}  // namespace

SceneRenderer::SceneRenderer(const RenderSettings& settings)
    : settings_(settings), motion_(settings.motion), builder_(settings_, motion_) {
  if (settings_.shadows.enabled) shadowMap_ = std::make_unique<ShadowMap>(settings_.shadows);
  const int taps = !shadowMap_ ? 0 : settings_.shadows.softness > 0.0f ? 4 : 1;
  solid_ = std::make_unique<GlProgram>(SceneShaders::SolidVertex(taps).c_str(), SceneShaders::SolidFragment(taps).c_str());
  transparent_ = std::make_unique<GlProgram>(SceneShaders::TransparentVertex().c_str(),
                                             SceneShaders::TransparentFragment().c_str());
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
    shadowCasters_ += static_cast<int>(list.size());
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
  const Matrix4 viewProjection = camera ? camera->projectionMatrix() * camera->viewMatrix() : Matrix4(1.0f);
  if (camera) {
    // Each redraw of the map costs the software renderer a wait for the last frame to finish:
    // while the camera stands still, the map is kept for a few frames.
    const bool redraw = shadowMap_ && (viewProjection != shadowViewProjection_ || ++framesSinceShadows_ >= settings_.shadows.redrawEvery);
    if (redraw) {
      // Shadows need ground in reach of the view: fitted first, so the walk knows what can cast.
      shadowsFitted_ = shadowMap_->Fit(*camera, settings_.lightDirection);
      shadowViewProjection_ = viewProjection;
      framesSinceShadows_ = 0;
      shadowCasters_ = 0;
    }
    shadows = shadowMap_ && shadowsFitted_;
    const bool drawMap = redraw && shadows;
    list_.Clear();
    builder_.Build(scene, *camera, height, drawMap ? shadowMap_.get() : nullptr, list_);
    stats_.particles = list_.particles;
    stats_.soldiers = list_.soldiers;
    stats_.lowSoldiers = list_.lowSoldiers;
    stats_.culled = list_.culled;
    if (drawMap) RenderShadows(width, height);
    stats_.shadowMapDrawn = drawMap;
    stats_.shadowCasters = shadowCasters_;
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
  SetLight(*solid_, settings_, viewProjection);
  if (shadowMap_) {
    // Bound even on a frame without shadows: the program samples it whatever the strength.
    solid_->SetInt("uShadowMap", kShadowUnit);
    solid_->Set("uShadowStrength", shadows ? settings_.shadows.strength : 0.0f);
    solid_->Set("uShadowMatrix", shadowMap_->matrix());
    solid_->Set("uNormalOffset", settings_.shadows.normalOffset * shadowMap_->texelWorldSize());
    solid_->Set("uShadowTap", settings_.shadows.softness / static_cast<float>(settings_.shadows.mapSize));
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
  SetLight(*transparent_, settings_, viewProjection);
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
  if (shadowMap_) {
    gl.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.ActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace platform
