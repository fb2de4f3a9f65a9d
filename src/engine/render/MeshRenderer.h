#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

struct Material;

// Unit-sized meshes the renderer builds itself; scale the transform for other sizes.
// Plane lies in xz facing +y (10 x 10 units, as level layouts expect); quad is 1 x 1 in xy facing -z.
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

std::string_view PrimitiveMeshName(PrimitiveMesh mesh);
// "cube", "sphere", ...; empty for an unknown name.
std::optional<PrimitiveMesh> PrimitiveMeshFromName(std::string_view name);

// Draws a primitive with a shared material. Disabled renderers are not drawn; swapping
// `material` (to flash a hit, say) takes effect on the next draw.
class MeshRenderer : public Component {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
  const Material* material = nullptr;  // from a MaterialLibrary; null draws the fallback colour
  bool castShadows = true;
};

}  // namespace engine
