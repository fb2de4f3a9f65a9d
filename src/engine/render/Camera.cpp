/*
 * Finds the main camera and converts between world space and screen pixels. Enabling and disabling
 * keep a shared list that the main-camera lookup scans. Projecting a point goes through the view
 * and projection matrices, while the way back is worked out directly from the lens settings and
 * the camera's pose. Both directions use depth along the camera's forward axis as z, so a
 * projected point can be fed straight back.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Enabled cameras in the order they were enabled; main() picks the first main one.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->isMainCamera && c->isActiveAndEnabled()) return c;
  return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4 Camera::viewMatrix() const {
  // World to camera space, with camera space looking down +z (left-handed), x right, y up.
  const Transform& t = transform();
  // The translation applies first, then the inverse rotation; swapping them would turn the world
  // about its own origin instead of the camera.
  Matrix4 rot = glm::mat4_cast(glm::inverse(t.rotation()));
  return rot * glm::translate(Matrix4(1.0f), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
  if (orthographic) {
    // With size 5 and aspect 2 the view spans -10 to 10 across and -5 to 5 up.
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector4 view = viewMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * view;
  float w = orthographic ? 1.0f : clip.w;
  if (std::abs(w) < 1e-7f) w = 1e-7f;
  Vector3 ndc = Vector3(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * Screen::width(), (ndc.y * 0.5f + 0.5f) * Screen::height(), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  float nx = screen.x / Screen::width() * 2.0f - 1.0f;
  float ny = screen.y / Screen::height() * 2.0f - 1.0f;
  Vector3 local;
  if (orthographic) {
    local = Vector3(nx * orthographicSize * aspect(), ny * orthographicSize, screen.z);
  } else {
    // Half the view's height at distance 1, so multiplying by z gives it at the wanted depth.
    float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    local = Vector3(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 nearPoint = ScreenToWorldPoint(Vector3(screen, nearClipPlane));
  if (orthographic) return {nearPoint, transform().forward()};
  // Any second depth would do: points under one pixel lie on a line through the camera.
  Vector3 farPoint = ScreenToWorldPoint(Vector3(screen, nearClipPlane + 1.0f));
  return {nearPoint, Normalized(farPoint - nearPoint)};
}

}  // namespace engine
