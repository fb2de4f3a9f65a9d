// Paints the game's icon from its emblem (a few polygons in the game's own colours) into
// an icon theme's layout: OUT/<n>x<n>/apps/NAME.png for each size, OUT/scalable/apps/NAME.svg.
//   emblem SHAPES MATERIALS_JSON OUT NAME SIZE...
// Colour names in SHAPES are the materials of MATERIALS_JSON (the game's data/materials.json).
#include "tools/Emblem.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/DataError.h"
#include "engine/render/MaterialLibrary.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: emblem SHAPES MATERIALS_JSON OUT NAME SIZE...\n");
    return 2;
  }
  const std::string shapesFile = argv[1], out = argv[3], name = argv[4];
  try {
    auto materials = engine::MaterialLibrary::Load(argv[2]);
    auto palette = [&](const std::string& colour) -> std::optional<tools::Emblem::Rgba> {
      const engine::Material* m = materials->Find(colour);
      if (!m) return std::nullopt;
      return tools::Emblem::Rgba{m->color.x, m->color.y, m->color.z, m->color.w};
    };
    std::ifstream shapes(shapesFile);
    if (!shapes) throw tools::Emblem::ParseError("cannot read " + shapesFile);
    const tools::Emblem emblem = tools::Emblem::Parse(shapes, shapesFile, palette);

    fs::create_directories(fs::path(out) / "scalable/apps");
    std::ofstream(fs::path(out) / "scalable/apps" / (name + ".svg")) << emblem.Svg();
    for (int i = 5; i < argc; ++i) {
      const int size = std::atoi(argv[i]);
      if (size < 1 || size > 4096) throw std::runtime_error(std::string("bad icon size ") + argv[i]);
      const fs::path dir = fs::path(out) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      fs::create_directories(dir);
      const std::string file = (dir / (name + ".png")).string();
      if (!stbi_write_png(file.c_str(), size, size, 4, emblem.Rasterise(size).data(), size * 4))
        throw std::runtime_error("cannot write " + file);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "emblem: %s\n", e.what());
    return 1;
  }
  return 0;
}
