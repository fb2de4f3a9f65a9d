#pragma once
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// One UI element under a screen point. The pointers are valid during the frame they
// were found in; keep a Ref to hold on to an object longer.
struct RaycastResult {
  GameObject* gameObject = nullptr;  // the element's object: filter on its tag or name
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn on
  Vector2 screenPosition{0.0f};
  Vector3 worldPosition{0.0f};  // screen pixels (z 0) on screen-space canvases
  int sortingOrder = 0;
  int depth = 0;  // draw order over all canvases: higher is nearer the top
  bool valid() const { return gameObject != nullptr; }
};

// What the event system tells a component about the pointer.
struct PointerEventData {
  int button = 0;
  Vector2 position{0.0f};       // pixels, origin at the bottom left
  Vector2 delta{0.0f};          // movement this frame
  Vector2 pressPosition{0.0f};  // where the current (or last) press began
  double clickTime = 0.0;       // unscaled time of the last click
  int clickCount = 0;           // clicks in quick succession
  bool eligibleForClick = false;
  // The object that received the press: the nearest one up from the element that handles
  // OnPointerDown, else the nearest that handles OnPointerClick. Null when none did.
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;  // the topmost element under the press
  RaycastResult pointerCurrentRaycast;    // the topmost element under the pointer now
  RaycastResult pointerPressRaycast;      // the topmost element under the press
};

}  // namespace engine
