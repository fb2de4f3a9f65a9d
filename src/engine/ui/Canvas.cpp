/*
 * Converts points between screen, canvas and world space, and sizes the canvas. Screen-space
 * canvases only scale by scaleFactor, while world-space ones go through the event camera and the
 * Transform. Enabling and disabling keep the scene's CanvasRegistry in step.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() { scene().System<CanvasRegistry>().Add(*this); }

void Canvas::OnDisable() {
  // The registry may be absent here, and then there is nothing to remove.
  if (CanvasRegistry* registry = scene().FindSystem<CanvasRegistry>()) registry->Remove(*this);
}

RectTransform& Canvas::rectTransform() { return RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Walks to the top without stopping at the first match, so the outermost canvas wins.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1.0f;
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  float f =
      scaler && scaler->enabled() ? scaler->ScaleFactorFor(Vector2(Screen::width(), Screen::height())) : 1.0f;
  // A zero, negative, infinite or NaN factor becomes 1, because rect and ScreenToCanvasPoint
  // divide by it.
  return f > 0.0f && std::isfinite(f) ? f : 1.0f;
}

Rect Canvas::rect() const {
  if (isScreenSpace()) {
    float f = scaleFactor();
    // A 540 x 960 screen at factor 0.5 gives a canvas of 1080 x 1920 units.
    return {0.0f, 0.0f, Screen::width() / f, Screen::height() / f};
  }
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  Vector2 size = rt ? rt->sizeDelta : Vector2(100.0f);
  Vector2 pivot = rt ? rt->pivot : Vector2(0.5f);
  // Places the pivot at the origin: size 100 and pivot 0.5 start the rect at -50.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Camera* Canvas::eventCamera() const {
  if (Camera* c = worldCamera.get()) return c;
  return Camera::main();
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const {
  if (isScreenSpace()) {
    canvasPoint = screen / scaleFactor();
    return true;
  }
  const Camera* cam = eventCamera();
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay(screen);
  const Transform& t = transform();
  Vector3 normal = t.forward();
  float facing = glm::dot(ray.direction, normal);
  // Also keeps the division below away from zero.
  if (std::abs(facing) < 1e-6f) return false;  // looking along the panel
  // Ray and plane intersection: the offset to the panel along its normal, over the ray's speed
  // along that normal. A panel 10 units straight ahead gives 10 / 1.
  float distance = glm::dot(t.position() - ray.origin, normal) / facing;
  if (distance < 0.0f) return false;  // behind the camera
  Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
  // The hit lies in the panel's plane, so local z is about zero and can be dropped.
  canvasPoint = Vector2(local);
  return true;
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
  if (isScreenSpace()) return canvasPoint * scaleFactor();
  const Camera* cam = eventCamera();
  // Without a camera the point comes back unchanged, with no sign of failure.
  if (!cam) return canvasPoint;
  return Vector2(cam->WorldToScreenPoint(CanvasToWorldPoint(canvasPoint)));
}

Vector3 Canvas::CanvasToWorldPoint(Vector2 canvasPoint) const {
  if (isScreenSpace()) return Vector3(canvasPoint * scaleFactor(), 0.0f);
  return transform().TransformPoint(Vector3(canvasPoint, 0.0f));
}

}  // namespace engine
