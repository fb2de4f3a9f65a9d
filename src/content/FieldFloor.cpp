#include "content/FieldFloor.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace content {

namespace {

// Past the field's edges, so a body pushed off the side still lands.
constexpr float kMargin = 4.0f;
constexpr float kThickness = 1.0f;
// Soldiers in a trench stand one unit down.
constexpr float kDitchFloor = -1.0f;

void Slab(engine::Scene& scene, engine::GameObject& parent, float x0, float x1, float z0, float z1,
          float top) {
  if (x1 - x0 <= 0.0f || z1 - z0 <= 0.0f) return;
  engine::GameObject& go = scene.CreateGameObject("Slab", &parent.transform());
  go.setLayer(parent.layer());
  go.transform().setPosition({(x0 + x1) * 0.5f, top - kThickness * 0.5f, (z0 + z1) * 0.5f});
  go.AddComponent<engine::BoxCollider>().setSize({x1 - x0, kThickness, z1 - z0});
}

}  // namespace

void BuildFieldFloor(engine::Scene& scene, const BattlefieldLayout& layout, float ditchWidth,
                     float ditchDepth, int layer) {
  engine::GameObject& floor = scene.CreateGameObject("FieldFloor");
  floor.setLayer(layer);
  const float x1 = layout.width * 0.5f + kMargin, x0 = -x1;
  const float z0 = layout.start - kMargin, z1 = layout.end + kMargin;
  const float half = std::min(ditchWidth * 0.5f, x1);
  // Beside the ditches, the whole length.
  Slab(scene, floor, x0, -half, z0, z1, 0.0f);
  Slab(scene, floor, half, x1, z0, z1, 0.0f);
  // Between them: the surface from ditch to ditch, and each ditch's floor.
  std::vector<float> ditches;
  for (const BattlefieldLayout::Trench& t : layout.trenches) ditches.push_back(t.z);
  std::sort(ditches.begin(), ditches.end());
  float from = z0;
  for (float z : ditches) {
    const float near = std::max(z - ditchDepth * 0.5f, from), far = std::min(z + ditchDepth * 0.5f, z1);
    Slab(scene, floor, -half, half, from, near, 0.0f);
    Slab(scene, floor, -half, half, near, far, kDitchFloor);
    from = std::max(from, far);
  }
  Slab(scene, floor, -half, half, from, z1, 0.0f);
}

}  // namespace content
