/*
 * Reads vector icons from JSON and replays their shapes into a draw list. Load and Parse both go
 * through Read, which hands each shape to ReadShape and collects the icons in a map by name.
 * Limits on coordinates, point counts and convexity are checked while reading; Draw relies on them
 * and indexes points without checking. Drawing scales the icon square to fit the target rectangle
 * and paints the shapes in stored order.
 */
#include "platform/render/IconLibrary.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/JsonField.h"

namespace platform {

namespace {
using engine::JsonField;
using engine::Vector2;

constexpr float kSide = 100.0f;  // icons are drawn on a square of this many units

Vector2 Point(const JsonField& f) {
  // The size is checked before At reads the two entries.
  if (f.Size() != 2) f.Fail("expected a point [x, y]");
  const Vector2 p(f.At(0).Number(), f.At(1).Number());
  if (p.x < 0.0f || p.y < 0.0f || p.x > kSide || p.y > kSide) f.Fail("expected a point within 0..100");
  return p;
}

// One coordinate pair given as two separate numbers, as circles and rectangles write them.
Vector2 Point(const JsonField& x, const JsonField& y) { return {x.NumberIn(0.0f, kSide), y.NumberIn(0.0f, kSide)}; }

// `least` is the fewest points that make the shape: 3 for a polygon, 2 for a line.
std::vector<Vector2> Points(const JsonField& f, size_t least) {
  if (f.Size() < least || f.Size() > 64) f.Fail("expected " + std::to_string(least) + " to 64 points");
  std::vector<Vector2> out;
  for (size_t i = 0; i < f.Size(); ++i) out.push_back(Point(f.At(i)));
  return out;
}

// ImGui fills convex polygons only: a concave outline would be drawn wrong, so it is refused.
bool Convex(const std::vector<Vector2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Points in a straight line or repeated points have no turn, so they neither set nor
    // contradict the sign.
    if (std::fabs(cross) < 1e-4f) continue;
    const int s = cross > 0.0f ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

IconLibrary::Shape ReadShape(const JsonField& f) {
  // Unknown keys are refused up front. If a shape carries several kind keys, the first one tested
  // below wins, in the order poly, circle, rect, line.
  f.AllowOnly({"poly", "circle", "rect", "line", "round", "width", "color"});
  IconLibrary::Shape s;
  s.colour = f["color"].Colour();
  if (f.Has("poly")) {
    s.kind = IconLibrary::Shape::Kind::Poly;
    s.points = Points(f["poly"], 3);
    if (!Convex(s.points))
      f["poly"].Fail("expected a convex polygon (split a concave one into convex parts)");
  } else if (f.Has("circle")) {
    const JsonField c = f["circle"];
    if (c.Size() != 3) c.Fail("expected [x, y, radius]");
    s.kind = IconLibrary::Shape::Kind::Circle;
    s.points = {Point(c.At(0), c.At(1))};
    s.radius = c.At(2).NumberIn(0.01f, kSide);
  } else if (f.Has("rect")) {
    const JsonField r = f["rect"];
    if (r.Size() != 4) r.Fail("expected [x0, y0, x1, y1]");
    s.kind = IconLibrary::Shape::Kind::Rect;
    s.points = {Point(r.At(0), r.At(1)), Point(r.At(2), r.At(3))};
    // Half the square's side is the largest rounding accepted; without the key the corners stay
    // sharp.
    s.radius = f.Has("round") ? f["round"].NumberIn(0.0f, kSide * 0.5f) : 0.0f;
  } else if (f.Has("line")) {
    s.kind = IconLibrary::Shape::Kind::Line;
    s.points = Points(f["line"], 2);
    s.width = f.Has("width") ? f["width"].NumberIn(0.01f, kSide) : 3.0f;
  } else {
    f.Fail("expected one of \"poly\", \"circle\", \"rect\" or \"line\"");
  }
  return s;
}

IconLibrary Read(const nlohmann::json& doc, const std::string& source) {
  const JsonField root(doc, source);
  root.ExpectObject();
  std::map<std::string, IconLibrary::Icon, std::less<>> icons;
  // Names come from the raw document, but values are read through `root`, which carries the source
  // for error messages.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const JsonField icon = root[it.key()];
    icon.AllowOnly({"shapes", "tile"});
    const JsonField shapes = icon["shapes"];
    if (shapes.Size() == 0 || shapes.Size() > 256) shapes.Fail("expected 1 to 256 shapes");
    IconLibrary::Icon out;
    for (size_t i = 0; i < shapes.Size(); ++i) out.shapes.push_back(ReadShape(shapes.At(i)));
    out.tile = icon.Boolean("tile", true);
    icons.emplace(it.key(), std::move(out));
  }
  return IconLibrary(std::move(icons));
}

// `alpha` multiplies the colour's own alpha: 0.5 of 0.5 is 0.25, stored as 64.
ImU32 Colour(engine::Vector4 c, float alpha) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(byte(c.x), byte(c.y), byte(c.z), byte(c.w * alpha));
}
}  // namespace

IconLibrary IconLibrary::Load(const std::string& path) { return Read(JsonField::ReadFile(path), path); }

IconLibrary IconLibrary::Parse(const std::string& jsonText, const std::string& source) {
  return Read(JsonField::ParseText(jsonText, source), source);
}

// The map's std::less<> lets a string_view be looked up without building a string. The pointer
// refers into the map, so it must not be used after the library is destroyed or replaced.
const IconLibrary::Icon* IconLibrary::Find(std::string_view name) const {
  auto it = icons_.find(name);
  return it == icons_.end() ? nullptr : &it->second;
}

void IconLibrary::Draw(const Icon& icon, ImDrawList& list, Vector2 lo, Vector2 hi, engine::Vector4 tint) {
  const float w = hi.x - lo.x, h = hi.y - lo.y, side = std::min(w, h);
  if (side <= 0.0f) return;
  // The tile fills the whole rectangle, not just the centred square, and comes first so that the
  // shapes lie on top. A shorter side of 50 gives a corner radius of 9.
  if (icon.tile) list.AddRectFilled(ImVec2(lo.x, lo.y), ImVec2(hi.x, hi.y), Colour(tint, 1.0f), side * 0.18f);
  const float scale = side / kSide;
  // Splits the spare room evenly. In an 80 by 40 rectangle the side is 40, the scale 0.4 and the
  // origin 20 to the right, so point (50,50) lands at (40,20) from lo, the middle.
  const ImVec2 origin(lo.x + (w - side) * 0.5f, lo.y + (h - side) * 0.5f);
  auto at = [&](Vector2 p) { return ImVec2(origin.x + p.x * scale, origin.y + p.y * scale); };
  const float alpha = tint.w;
  for (const Shape& s : icon.shapes) {
    const ImU32 col = Colour(s.colour, alpha);
    switch (s.kind) {
      case Shape::Kind::Poly:
        for (Vector2 p : s.points) list.PathLineTo(at(p));
        // Filling also clears the list's path, so the next shape starts with an empty one.
        list.PathFillConvex(col);
        break;
      case Shape::Kind::Circle:
        list.AddCircleFilled(at(s.points[0]), s.radius * scale, col, 24);
        break;
      case Shape::Kind::Rect:
        list.AddRectFilled(at(s.points[0]), at(s.points[1]), col, s.radius * scale);
        break;
      case Shape::Kind::Line:
        for (Vector2 p : s.points) list.PathLineTo(at(p));
        // Flags of 0 leave the line open, with no segment from the last point back to the first.
        // The stroke clears the path too.
        list.PathStroke(col, 0, s.width * scale);
        break;
    }
  }
}

}  // namespace platform
