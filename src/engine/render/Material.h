#pragma once
#include <string>

#include "engine/math/Math.h"

namespace engine {

// A named colour set shared from data/materials.json. Renderers hold a pointer to the
// library's copy, so swapping a material is a pointer assignment.
struct Material {
  std::string name;
  Vector4 color{1.0f};     // RGBA, 0..1
  Vector3 emission{0.0f};  // added light; zero for none
  bool unlit = false;        // drawn at its colour, without lighting
  bool transparent = false;  // alpha-blended, drawn after the solid geometry

  bool hasEmission() const { return emission.x > 0.0f || emission.y > 0.0f || emission.z > 0.0f; }
};

}  // namespace engine
