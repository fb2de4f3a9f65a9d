#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

// One graphic to draw, with what a renderer needs to place it.
struct UIDrawItem {
  Graphic* graphic = nullptr;  // Image or Text: the renderer reads the rest from it
  Canvas* canvas = nullptr;    // its root canvas
  Rect canvasRect;             // in canvas space
  Rect screenRect;             // in pixels; the projected bounds for world-space canvases
  Vector4 color{1.0f};
  int depth = 0;  // position in the draw order
};

// The visible UI of a scene in draw order, back to front: canvases as Canvas sorts
// them, and within a canvas its graphics in hierarchy order (children over parents,
// later siblings over earlier ones). The event system ray casts in reverse of it.
class UIDrawList {
 public:
  static std::vector<UIDrawItem> Collect(const Scene& scene);
  // Enabled root canvases on active objects, back to front.
  static std::vector<Canvas*> SortedCanvases(const Scene& scene);
  // The enabled graphics on active objects of a root canvas, back to front; those under
  // a disabled nested canvas are hidden with it.
  static std::vector<Graphic*> GraphicsOf(Canvas& canvas);
};

}  // namespace engine
