/*
 * Translates between PrimitiveMesh values and their lower-case names in both directions through
 * one table, so the two lookups cannot disagree.
 */
#include "engine/render/MeshRenderer.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<PrimitiveMesh, std::string_view>, 6> kNames{{
    {PrimitiveMesh::Cube, "cube"},
    {PrimitiveMesh::Sphere, "sphere"},
    {PrimitiveMesh::Capsule, "capsule"},
    {PrimitiveMesh::Cylinder, "cylinder"},
    {PrimitiveMesh::Plane, "plane"},
    {PrimitiveMesh::Quad, "quad"},
}};
}  // namespace

std::string_view PrimitiveMeshName(PrimitiveMesh mesh) {
  for (const auto& [m, name] : kNames)
    if (m == mesh) return name;
  // Reached only by a value missing from the table; a new mesh needs its row there.
  return {};
}

std::optional<PrimitiveMesh> PrimitiveMeshFromName(std::string_view name) {
  for (const auto& [m, n] : kNames)
    if (n == name) return m;
  return std::nullopt;
}

}  // namespace engine
