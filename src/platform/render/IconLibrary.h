#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

struct ImDrawList;

namespace platform {

// Card art drawn from vector shapes (data/icons.json): each icon is a list of filled convex
// polygons, circles, rounded rectangles and thick lines on a 100 x 100 square, y down,
// drawn in order over a rounded tile of the image's own colour ("tile": false leaves the
// tile out, for markers that stand on the field or the HUD by their outline alone).
class IconLibrary {
 public:
  struct Shape {
    enum class Kind { Poly, Circle, Rect, Line };
    Kind kind = Kind::Poly;
    std::vector<engine::Vector2> points;  // poly and line; circle: centre; rect: two corners
    float radius = 0.0f;                  // circle radius, rect rounding
    float width = 0.0f;                   // line width
    engine::Vector4 colour{1.0f};
  };
  struct Icon {
    std::vector<Shape> shapes;
    bool tile = true;
  };

  IconLibrary() = default;
  explicit IconLibrary(std::map<std::string, Icon, std::less<>> icons) : icons_(std::move(icons)) {}

  // Throws engine::DataError naming the file and the field.
  static IconLibrary Load(const std::string& path);
  static IconLibrary Parse(const std::string& jsonText, const std::string& source);

  const Icon* Find(std::string_view name) const;
  size_t size() const { return icons_.size(); }

  // Draws the icon into the rectangle [lo, hi] of the draw list (its units), its shapes in a
  // centred square; `tint` colours the tile behind them and its alpha fades the whole icon.
  static void Draw(const Icon& icon, ImDrawList& list, engine::Vector2 lo, engine::Vector2 hi,
                   engine::Vector4 tint);

 private:
  std::map<std::string, Icon, std::less<>> icons_;
};

}  // namespace platform
