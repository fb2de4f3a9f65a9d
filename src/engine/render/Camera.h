#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

// A view of the scene. Screen points are pixels with the origin at the bottom left
// and z the distance along the camera's forward axis, as the game expects.
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int depth = 0;  // cameras draw in increasing depth
  Vector4 backgroundColor{0.45f, 0.62f, 0.80f, 1.0f};
  bool clearColor = true;  // false: draws over what earlier cameras drew
  uint32_t cullingMask = 0xFFFFFFFFu;
  bool isMainCamera = false;  // the "MainCamera" tag in the original sense

  // The first enabled camera marked main, in hierarchy order; null when none.
  static Camera* main();

  float aspect() const;
  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  // x, y in pixels; z the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2(screen)); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
