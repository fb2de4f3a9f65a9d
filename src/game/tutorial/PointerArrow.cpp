#include "game/tutorial/PointerArrow.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/UIHitFilter.h"

namespace game {

using engine::Rect;
using engine::Vector2;

namespace {
constexpr float kTipReach = 0.47f;  // the pictures' tip lies this far from their centre, in sides
constexpr float kGap = 0.06f;       // between a HUD target's edge and the tip, in sides
// Counter-clockwise from pointing right, an eighth of a turn apart.
const char* const kNames[8] = {"Right", "UpRight", "Up", "UpLeft", "Left", "DownLeft", "Down", "DownRight"};
const Vector2 kDown(0.0f, -1.0f), kUp(0.0f, 1.0f), kLeft(-1.0f, 0.0f), kRight(1.0f, 0.0f);

int Eighth(Vector2 d) {
  if (glm::length(d) < 1e-6f) return 6;  // no way to tell: down, as onto something below
  const int k = static_cast<int>(std::lround(std::atan2(d.y, d.x) / (engine::Mathf::PI * 0.25f)));
  return ((k % 8) + 8) % 8;
}

Vector2 ScreenSize() {
  return Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}
}  // namespace

Vector2 PointerArrow::Snapped(Vector2 direction) {
  const float a = static_cast<float>(Eighth(direction)) * engine::Mathf::PI * 0.25f;
  return Vector2(std::cos(a), std::sin(a));
}

std::string PointerArrow::SpriteFor(Vector2 direction) { return std::string("pointer") + kNames[Eighth(direction)]; }

Vector2 PointerArrow::Size() const { return engine::RectTransform::Of(gameObject()).screenRect().size(); }

Rect PointerArrow::BodyAt(Vector2 tip, Vector2 direction) const {
  const Vector2 size = Size();
  const Vector2 centre = tip - direction * (kTipReach * std::min(size.x, size.y));
  return Rect::MinMax(centre - size * 0.5f, centre + size * 0.5f);
}

bool PointerArrow::OnScreen(const Rect& r) {
  const Vector2 s = ScreenSize();
  return r.xMin() >= 0.0f && r.yMin() >= 0.0f && r.xMax() <= s.x && r.yMax() <= s.y;
}

bool PointerArrow::ClearOfHud(const Rect& r) {
  for (float fx : {0.1f, 0.5f, 0.9f})
    for (float fy : {0.1f, 0.5f, 0.9f})
      if (UIHitFilter::IsBlockedAt(Vector2(r.x + r.width * fx, r.y + r.height * fy))) return false;
  return true;
}

void PointerArrow::PointAtRect(const Rect& target) {
  const float gap = kGap * std::min(Size().x, Size().y);
  const Vector2 c = target.center();
  // Above, below, to the right, to the left: each a tip just outside the edge and the way in.
  const std::pair<Vector2, Vector2> sides[] = {{{c.x, target.yMax() + gap}, kDown},
                                               {{c.x, target.yMin() - gap}, kUp},
                                               {{target.xMax() + gap, c.y}, kLeft},
                                               {{target.xMin() - gap, c.y}, kRight}};
  for (bool needClear : {true, false})
    for (const auto& [tip, way] : sides) {
      const Rect body = BodyAt(tip, way);
      if (OnScreen(body) && (!needClear || ClearOfHud(body))) return Place(tip, way);
    }
  Place(sides[0].first, sides[0].second);
}

void PointerArrow::PointAtRect(engine::GameObject& arrow, const Rect& target) {
  if (auto* pointer = arrow.GetComponent<PointerArrow>()) pointer->PointAtRect(target);
  else engine::RectTransform::Of(arrow).SetScreenCenter(target.center());
}

void PointerArrow::PointAtPoint(Vector2 tip) {
  for (bool needClear : {true, false})
    for (Vector2 way : {kDown, kUp, kLeft, kRight}) {
      const Rect body = BodyAt(tip, way);
      if (OnScreen(body) && (!needClear || ClearOfHud(body))) return Place(tip, way);
    }
  Place(tip, kDown);
}

void PointerArrow::PointToward(Vector2 tip, Vector2 aim) {
  const Vector2 way = Snapped(aim - tip);
  const Vector2 centre = ScreenSize() * 0.5f;
  // The body trails behind the tip, toward the middle: move in until all of it is clear.
  for (int i = 0; i < 64; ++i) {
    const Rect body = BodyAt(tip, way);
    if (OnScreen(body) && ClearOfHud(body)) break;
    tip += (centre - tip) * 0.05f;
  }
  Place(tip, way);
}

void PointerArrow::Place(Vector2 tip, Vector2 direction) {
  tip_ = tip;
  direction_ = direction;
  const Rect body = BodyAt(tip, direction);
  engine::RectTransform::Of(gameObject()).SetScreenCenter(body.center());
  if (auto* image = gameObject().GetComponent<engine::Image>()) {
    std::string sprite = SpriteFor(direction);
    if (image->sprite != sprite) image->sprite = std::move(sprite);
  }
  if (!caption) return;
  // Past the tail where the arrow points up or down; above it where it points sideways.
  const Vector2 screen = ScreenSize();
  const float half = caption->screenRect().height * 0.5f, gap = kGap * std::min(body.width, body.height);
  const float tailSide = std::fabs(direction.y) > 0.1f ? (direction.y < 0.0f ? 1.0f : -1.0f) : 1.0f;
  auto at = [&](float side) {
    const float edge = side > 0.0f ? body.yMax() : body.yMin();
    return Vector2(screen.x * 0.5f, edge + side * (gap + half));
  };
  Vector2 p = at(tailSide);
  const bool fits = p.y - half >= 0.0f && p.y + half <= screen.y && !UIHitFilter::IsBlockedAt(p);
  if (!fits) p = at(-tailSide);
  p.y = std::clamp(p.y, half, screen.y - half);
  caption->SetScreenCenter(p);
}

}  // namespace game
