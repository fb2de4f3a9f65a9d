#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// The tutorial's arrow: it stands beside what it points at with its tip on it, so the target
// and its label stay in sight, and shows the picture that points that way (one of eight, the
// sprites "pointerDown", "pointerDownRight", ... in data/icons.json). Its body keeps to the
// screen and off HUD that keeps presses from the field. A caption given to it rides behind
// the arrow's tail, so the words are read where the eye already is.
class PointerArrow : public engine::Component {
 public:
  engine::RectTransform* caption = nullptr;  // optional

  // At a HUD element: just outside its rect, above it where the screen has room.
  void PointAtRect(const engine::Rect& target);
  // The same for any arrow object; one without a PointerArrow (a plain marker) is centred on it.
  static void PointAtRect(engine::GameObject& arrow, const engine::Rect& target);
  // At a screen point on the field: the tip on it, the body on the first clear side.
  void PointAtPoint(engine::Vector2 tip);
  // Waiting at `tip` for a target past the screen's edge or under the HUD, pointing toward
  // `aim` (where the target is, or the side of the screen it lies beyond).
  void PointToward(engine::Vector2 tip, engine::Vector2 aim);

  // The screen point the tip is on, and the way the arrow points (a unit vector, y up).
  engine::Vector2 tip() const { return tip_; }
  engine::Vector2 direction() const { return direction_; }

  // The picture of an arrow pointing along `direction`, by the nearest eighth of a turn.
  static std::string SpriteFor(engine::Vector2 direction);
  // `direction` turned to the nearest of the eight the pictures show, as a unit vector.
  static engine::Vector2 Snapped(engine::Vector2 direction);

 private:
  engine::Vector2 Size() const;
  // The arrow's rect with its tip on `tip`, pointing along the unit `direction`.
  engine::Rect BodyAt(engine::Vector2 tip, engine::Vector2 direction) const;
  static bool OnScreen(const engine::Rect& r);
  static bool ClearOfHud(const engine::Rect& r);
  void Place(engine::Vector2 tip, engine::Vector2 direction);

  engine::Vector2 tip_{0.0f, 0.0f};
  engine::Vector2 direction_{0.0f, -1.0f};
};

}  // namespace game
