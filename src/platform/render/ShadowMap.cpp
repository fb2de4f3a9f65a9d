#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"

namespace platform {

namespace {
using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The box's sides grow in steps of this many world units, so a camera that only moves
// keeps the same texel size and the shadows' edges do not crawl.
constexpr float kSizeStep = 1.0f;

// The part of segment a-b with 0 <= y <= top, added to `out`.
void ClipToSlab(Vector3 a, Vector3 b, float top, std::vector<Vector3>& out) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dy = b.y - a.y;
  if (std::abs(dy) < 1e-6f) {
    if (a.y < 0.0f || a.y > top) return;
  } else {
    float ta = -a.y / dy, tb = (top - a.y) / dy;
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
    if (t0 > t1) return;
  }
  out.push_back(a + (b - a) * t0);
  out.push_back(a + (b - a) * t1);
}
}  // namespace

ShadowMap::ShadowMap(const ShadowSettings& settings) : settings_(settings) {
  depthProgram_ = std::make_unique<GlProgram>(kDepthVertex, kDepthFragment);
  GlApi& gl = Gl();
  gl.GenTextures(1, &texture_);
  gl.BindTexture(GL_TEXTURE_2D, texture_);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings_.mapSize, settings_.mapSize, 0, GL_DEPTH_COMPONENT,
                GL_UNSIGNED_INT, nullptr);
  // Linear filtering of depth comparisons: each lookup already blends a 2 x 2 block.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.BindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  gl.GenFramebuffers(1, &framebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  gl.DrawBuffer(GL_NONE);
  gl.ReadBuffer(GL_NONE);
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("the shadow map's framebuffer is incomplete");
}

ShadowMap::~ShadowMap() {
  GlApi& gl = Gl();
  if (!gl.DeleteFramebuffers) return;  // the context is gone with its objects
  gl.DeleteFramebuffers(1, &framebuffer_);
  gl.DeleteTextures(1, &texture_);
}

bool ShadowMap::Fit(const engine::Camera& camera, Vector3 lightDirection) {
  const Vector3 light = engine::Normalized(lightDirection);
  // The view volume's corners, the far ones pulled in to the reach of the shadows.
  const Matrix4 toWorld = glm::inverse(camera.projectionMatrix() * camera.viewMatrix());
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    Vector4 p = toWorld * Vector4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
    corners[i] = Vector3(p) / p.w;
  }
  for (int i = 0; i < 4; ++i) {
    Vector3 ray = corners[i + 4] - corners[i];
    float length = glm::length(ray);
    if (length > settings_.maxDistance) corners[i + 4] = corners[i] + ray * (settings_.maxDistance / length);
  }
  // That volume cut to the layer the casters stand in: its corners inside the layer and
  // where its edges cross the layer's floor and ceiling.
  std::vector<Vector3> points;
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) ClipToSlab(corners[i], corners[i | bit], settings_.casterHeight, points);
  if (points.empty()) return false;

  // Along the field (z) is up in the map, so its long side follows the map's.
  const Vector3 up = std::abs(light.z) < 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(1.0f, 0.0f, 0.0f);
  const Matrix4 view = glm::lookAtRH(Vector3(0.0f), light, up);
  Vector3 lo(1e30f), hi(-1e30f);
  for (const Vector3& p : points) {
    Vector3 v(view * Vector4(p, 1.0f));
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  const float size = static_cast<float>(settings_.mapSize);
  float sides[2];
  for (int a = 0; a < 2; ++a) {
    sides[a] = (std::ceil((hi[a] - lo[a]) / kSizeStep) + 1.0f) * kSizeStep;
    const float texel = sides[a] / size;
    lo[a] = std::floor(lo[a] / texel) * texel;  // whole texels, so moving does not shimmer
    hi[a] = lo[a] + sides[a];
  }
  // Casters outside the view still throw shadows into it: reach back toward the light
  // as far as the tallest one can stand.
  const float reach = std::min(settings_.casterHeight / std::max(std::abs(light.y), 0.05f), 200.0f) + 1.0f;
  const Matrix4 projection = glm::orthoRH_NO(lo.x, hi.x, lo.y, hi.y, -hi.z - reach, -lo.z + 1.0f);
  view_ = view;
  boxLo_ = Vector3(lo.x, lo.y, lo.z - 1.0f);
  boxHi_ = Vector3(hi.x, hi.y, hi.z + reach);
  viewProjection_ = projection * view;
  const Matrix4 toTexture = glm::scale(glm::translate(Matrix4(1.0f), Vector3(0.5f)), Vector3(0.5f));
  matrix_ = toTexture * viewProjection_;
  texelWorld_ = std::max(sides[0], sides[1]) / size;
  return true;
}

bool ShadowMap::Covers(Vector3 center, float radius) const {
  const Vector3 v(view_ * Vector4(center, 1.0f));
  return glm::all(glm::greaterThanEqual(v + radius, boxLo_)) && glm::all(glm::lessThanEqual(v - radius, boxHi_));
}

void ShadowMap::Begin() {
  GlApi& gl = Gl();
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl.Viewport(0, 0, settings_.mapSize, settings_.mapSize);
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_SCISSOR_TEST);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  // The outermost texels stay clear: lookups off the map clamp to them and find light, with
  // no test of their own in every pixel of the view.
  gl.Enable(GL_SCISSOR_TEST);
  gl.Scissor(1, 1, settings_.mapSize - 2, settings_.mapSize - 2);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_BLEND);
  // Surfaces the light grazes get their depth pushed back the most: no acne on them.
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(settings_.slopeBias, 1.0f);
  depthProgram_->Use();
  depthProgram_->Set("uViewProjection", viewProjection_);
}

void ShadowMap::End(int viewportWidth, int viewportHeight) {
  GlApi& gl = Gl();
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  gl.Disable(GL_SCISSOR_TEST);
  gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
  gl.Viewport(0, 0, viewportWidth, viewportHeight);
}

void ShadowMap::BindTexture(int unit) const {
  GlApi& gl = Gl();
  gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  gl.BindTexture(GL_TEXTURE_2D, texture_);
  gl.ActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
