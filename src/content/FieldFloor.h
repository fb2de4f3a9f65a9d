#pragma once

#include "content/BattlefieldLayout.h"

namespace engine {
class Scene;
}

namespace content {

// The floor fallen soldiers' parts and guns land on: the field's surface (top at 0) with a
// hole over each trench's ditch, `ditchWidth` across and `ditchDepth` along the field, and
// each ditch's own floor one unit down, where soldiers in a trench stand. Static boxes on
// `layer`, under one "FieldFloor" object.
void BuildFieldFloor(engine::Scene& scene, const BattlefieldLayout& layout, float ditchWidth,
                     float ditchDepth, int layer);

}  // namespace content
