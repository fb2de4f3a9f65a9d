#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn over everything, in screen pixels
  ScreenSpaceCamera,   // through a UI camera whose world units are screen pixels
  WorldSpace,          // a panel in the world; its Transform places it, its rect sizes it
};

// The root of a UI tree. A screen-space canvas covers the screen: its size in canvas
// units is the screen size divided by the scale factor (from a CanvasScaler on the same
// object, else 1). A world-space canvas has the size of its RectTransform, centred on its
// pivot at the Transform's position, one canvas unit being one unit of its local space.
//
// Canvases draw (and take the pointer) back to front: world-space and camera canvases
// first, overlays after them; within each group by sortingOrder, then hierarchy order.
// A canvas inside another canvas is laid out and sorted as part of the outer one.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Camera mode: the UI camera that draws it. World mode: the camera whose view the pointer
  // rays come from. Camera::main() when empty.
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;  // camera mode: how far in front of the UI camera it is drawn

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  RectTransform& rectTransform();
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's own rect in canvas space: origin at the bottom left for screen-space
  // canvases, around the pivot for world-space ones.
  Rect rect() const;

  // Where the pointer at `screen` meets the canvas, in canvas space. False when it
  // misses a world-space canvas (or no camera sees it).
  bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const;
  Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
  // World position of a canvas point; screen pixels (z 0) for screen-space canvases.
  Vector3 CanvasToWorldPoint(Vector2 canvasPoint) const;
  Camera* eventCamera() const;

 private:
  friend class CanvasRegistry;
  int registrySlot_ = -1;  // in the scene's CanvasRegistry while enabled on an active object
};

}  // namespace engine
