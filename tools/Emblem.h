#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

// A picture made of filled polygons on a square canvas, read from a text file:
//   canvas 100                         the canvas is 100 x 100 units, y pointing down
//   polygon COLOUR x,y x,y x,y ...     painted in file order; more points may follow on
//     x,y x,y ...                      indented lines
// COLOUR is #RRGGBB, #RRGGBBAA or a name the palette knows. '#' at the start of a line
// begins a comment. It rasterises at any size with smooth edges and writes as SVG.
class Emblem {
 public:
  struct Rgba {
    float r, g, b, a;  // 0..1
  };
  struct Polygon {
    Rgba colour;
    std::vector<float> points;  // x0, y0, x1, y1, ... in canvas units
  };
  // Answers a colour name, or nothing when the name is unknown.
  using Palette = std::function<std::optional<Rgba>(const std::string& name)>;

  struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Throws ParseError naming `source`, the line and what was expected.
  static Emblem Parse(std::istream& in, const std::string& source, const Palette& palette);

  // RGBA, 8 bits a channel, `size` x `size` pixels, rows top first, unpremultiplied.
  std::vector<std::uint8_t> Rasterise(int size) const;
  std::string Svg() const;

  float canvas() const { return canvas_; }
  const std::vector<Polygon>& polygons() const { return polygons_; }

 private:
  float canvas_ = 0.0f;
  std::vector<Polygon> polygons_;
};

}  // namespace tools
