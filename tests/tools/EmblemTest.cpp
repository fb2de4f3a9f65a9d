#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "tools/Emblem.h"

namespace {

tools::Emblem Parse(const std::string& text) {
  std::istringstream in(text);
  return tools::Emblem::Parse(in, "emblem.txt",
                              [](const std::string& name) -> std::optional<tools::Emblem::Rgba> {
                                if (name == "red") return tools::Emblem::Rgba{1, 0, 0, 1};
                                return std::nullopt;
                              });
}

// A pixel of a rasterised picture: {r, g, b, a}.
std::array<int, 4> At(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
  const size_t i = 4 * (static_cast<size_t>(y) * size + x);
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(EmblemTest, PolygonsPaintInOrderWithEdgesCoveredByTheirShare) {
  // The left half red; a half-transparent blue square over the top right quarter; a
  // triangle whose diagonal halves the pixels it crosses.
  const tools::Emblem e = Parse(
      "# comment\n"
      "canvas 8\n"
      "polygon red 0,0 4,0 4,8\n"
      "  0,8\n"
      "polygon #0000FF80 4,0 8,0 8,4 4,4\n"
      "polygon #00FF00 0,8 8,8 8,6\n");
  const auto img = e.Rasterise(8);
  EXPECT_EQ(At(img, 8, 1, 1), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(At(img, 8, 6, 1), (std::array<int, 4>{0, 0, 255, 128}));
  EXPECT_EQ(At(img, 8, 6, 5)[3], 0);
  // The green diagonal runs from (0,8) to (8,6), through the pixel at (7,6) from y = 6.25 at
  // its left edge to 6.0 at its right: 7/8 of that pixel is green over nothing.
  EXPECT_EQ(At(img, 8, 7, 7), (std::array<int, 4>{0, 255, 0, 255}));
  const auto edge = At(img, 8, 7, 6);
  EXPECT_EQ(edge[1], 255);
  EXPECT_NEAR(edge[3], 0.875 * 255, 3);
  // The same shapes at twice the size cover the same share.
  const auto big = e.Rasterise(16);
  EXPECT_EQ(At(big, 16, 3, 3), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(EmblemTest, BadLinesNameTheFileTheLineAndWhatWasExpected) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"canvas 8\npolygon blue 0,0 1,0 1,1\n", "emblem.txt:2: \"blue\" is neither"},
      {"canvas 8\npolygon red 0,0 1,x 1,1\n", "emblem.txt:2: expected a point x,y, found \"1,x\""},
      {"polygon red 0,0 1,0 1,1\n", "emblem.txt:1: canvas must come before"},
      {"canvas 8\npolygon red 0,0 1,0\npolygon red 0,0 1,0 1,1\n",
       "emblem.txt:3: the polygon before has fewer than 3"},
      {"canvas 8\ncircle red 1,1 2\n", "emblem.txt:2: unknown keyword \"circle\""},
      {"canvas -1\n", "emblem.txt:1: canvas wants a positive size"},
      {"canvas 8\n", "no polygons"},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const tools::Emblem::ParseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(EmblemTest, TheSvgHoldsTheSameShapes) {
  const tools::Emblem e = Parse("canvas 8\npolygon red 0,0 4,0 4,8\npolygon #0000FF80 4,0 8,0 8,4\n");
  EXPECT_EQ(e.Svg(),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\" width=\"8\" height=\"8\">\n"
            "  <polygon fill=\"#ff0000\" points=\"0,0 4,0 4,8\"/>\n"
            "  <polygon fill=\"#0000ff\" fill-opacity=\"0.501961\" points=\"4,0 8,0 8,4\"/>\n"
            "</svg>\n");
}

}  // namespace
