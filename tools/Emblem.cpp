/*
 * Reads coloured polygons from text, then paints them to pixels or prints them as SVG. Parse does
 * the checking and throws at the first error it meets, so an emblem it returns has a positive
 * canvas and at least one polygon, each with three or more points. Rasterise and Svg rely on that.
 * Both take the polygons in file order, and Rasterise blends each one in by the share of a pixel
 * that Coverage reports.
 */
#include "tools/Emblem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tools {

namespace {

// The caller has already seen the leading '#', which sizes 7 and 9 include. Digits are checked
// first because std::stoi would throw on "zz" and accept "+f". #FF800080 gives 1, 0.502, 0 and
// alpha 0.502.
std::optional<Emblem::Rgba> HexColour(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return std::nullopt;
  auto channel = [&](size_t i) { return std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
  return Emblem::Rgba{channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
}

bool ReadPoint(const std::string& word, float& x, float& y) {
  // Catches anything after the second number: "3,4" converts 2 items, "3,4x" converts 3 and is
  // refused. %f also reads "inf" and "nan", hence the finite test.
  char tail = 0;
  return std::sscanf(word.c_str(), "%f,%f%c", &x, &y, &tail) == 2 && std::isfinite(x) && std::isfinite(y);
}

// One polygon's coverage of each pixel, 0..1, by the non-zero winding rule: kSubRows
// scan lines per pixel row, each span's horizontal overlap counted exactly.
constexpr int kSubRows = 16;

void Coverage(const std::vector<float>& pts, float scale, int size, std::vector<float>& cover) {
  std::fill(cover.begin(), cover.end(), 0.0f);
  const size_t n = pts.size() / 2;
  std::vector<std::pair<float, int>> crossings;
  for (int row = 0; row < size * kSubRows; ++row) {
    const float y = (row + 0.5f) / kSubRows;
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const float x0 = pts[2 * i] * scale, y0 = pts[2 * i + 1] * scale;
      const float x1 = pts[2 * ((i + 1) % n)] * scale, y1 = pts[2 * ((i + 1) % n) + 1] * scale;
      // The half-open test counts a corner lying on the scan line once where the outline passes
      // through it, and skips level edges, which would divide by zero below.
      if ((y0 <= y) == (y1 <= y)) continue;
      crossings.emplace_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0), y1 > y0 ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    float* line = &cover[static_cast<size_t>(row / kSubRows) * size];
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      // The span up to the next crossing is inside unless the sum is 0. Two overlapping loops of
      // one direction give 1, 2, 1, 0 and stay filled.
      winding += crossings[i].second;
      if (winding == 0) continue;
      const float a = std::clamp(crossings[i].first, 0.0f, float(size));
      const float b = std::clamp(crossings[i + 1].first, 0.0f, float(size));
      for (int px = static_cast<int>(a); px < size && px < b; ++px)
        line[px] += (std::min(b, px + 1.0f) - std::max(a, float(px))) / kSubRows;
    }
  }
}

}  // namespace

Emblem Emblem::Parse(std::istream& in, const std::string& source, const Palette& palette) {
  Emblem e;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    throw ParseError(source + ":" + std::to_string(number) + ": " + what);
  };
  auto readPoints = [&](std::istringstream& words) {
    std::string word;
    while (words >> word) {
      float x, y;
      if (!ReadPoint(word, x, y)) fail("expected a point x,y, found \"" + word + "\"");
      e.polygons_.back().points.insert(e.polygons_.back().points.end(), {x, y});
    }
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') continue;
    if (line[0] == ' ' || line[0] == '\t') {
      if (e.polygons_.empty()) fail("points outside a polygon");
      // The first point was already taken as the keyword, so the line is read again from its
      // start.
      std::istringstream again(line);
      readPoints(again);
    } else if (keyword == "canvas") {
      if (!(words >> e.canvas_) || !(e.canvas_ > 0)) fail("canvas wants a positive size");
    } else if (keyword == "polygon") {
      if (e.canvas_ <= 0) fail("canvas must come before the first polygon");
      // A polygon is complete only once the next begins, so its 6 floats (3 points) are checked
      // here, and after the loop for the last one.
      if (!e.polygons_.empty() && e.polygons_.back().points.size() < 6)
        fail("the polygon before has fewer than 3 points");
      std::string colour;
      if (!(words >> colour)) fail("polygon wants a colour");
      std::optional<Rgba> rgba = colour[0] == '#' ? HexColour(colour) : palette(colour);
      if (!rgba) fail("\"" + colour + "\" is neither #RRGGBB[AA] nor a known colour name");
      e.polygons_.push_back({*rgba, {}});
      readPoints(words);
    } else {
      fail("unknown keyword \"" + keyword + "\" (canvas, polygon)");
    }
  }
  if (e.polygons_.empty()) fail("no polygons");
  if (e.polygons_.back().points.size() < 6) fail("the last polygon has fewer than 3 points");
  return e;
}

std::vector<std::uint8_t> Emblem::Rasterise(int size) const {
  // Premultiplied while painting, so edges blend the way a browser draws the SVG.
  std::vector<float> rgba(static_cast<size_t>(size) * size * 4, 0.0f),
      cover(static_cast<size_t>(size) * size);
  for (const Polygon& p : polygons_) {
    Coverage(p.points, size / canvas_, size, cover);
    for (size_t i = 0; i < cover.size(); ++i) {
      // Half-covered opaque red on an empty pixel stores 0.5, 0, 0, 0.5 and comes out as 255, 0,
      // 0, 128. The clamp removes any excess from rounding in the sub-row sums.
      const float a = std::min(cover[i], 1.0f) * p.colour.a;
      float* d = &rgba[4 * i];
      d[0] = p.colour.r * a + d[0] * (1 - a);
      d[1] = p.colour.g * a + d[1] * (1 - a);
      d[2] = p.colour.b * a + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
    }
  }
  std::vector<std::uint8_t> out(rgba.size());
  for (size_t i = 0; i < cover.size(); ++i) {
    // Dividing by alpha undoes the premultiplying; a pixel with alpha 0 becomes transparent black
    // instead of 0/0.
    const float a = rgba[4 * i + 3];
    for (int c = 0; c < 3; ++c)
      out[4 * i + c] =
          static_cast<std::uint8_t>(std::lround(a > 0 ? 255 * std::min(1.0f, rgba[4 * i + c] / a) : 0));
    out[4 * i + 3] = static_cast<std::uint8_t>(std::lround(255 * a));
  }
  return out;
}

std::string Emblem::Svg() const {
  std::ostringstream s;
  char buf[64];
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << canvas_ << ' ' << canvas_
    << "\" width=\"" << canvas_ << "\" height=\"" << canvas_ << "\">\n";
  for (const Polygon& p : polygons_) {
    auto c = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(p.colour.r), c(p.colour.g), c(p.colour.b));
    s << "  <polygon fill=\"" << buf << '"';
    // SVG takes a missing fill-opacity as 1 and a missing fill-rule as nonzero, the rule Coverage
    // uses.
    if (p.colour.a < 1) s << " fill-opacity=\"" << p.colour.a << '"';
    s << " points=\"";
    for (size_t i = 0; i < p.points.size(); i += 2)
      s << (i ? " " : "") << p.points[i] << ',' << p.points[i + 1];
    s << "\"/>\n";
  }
  s << "</svg>\n";
  return s.str();
}

}  // namespace tools
