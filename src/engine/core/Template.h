#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

// A named recipe for an object tree, with the default pose of its root.
// `build` adds the components and children to the freshly created root.
struct Template {
  std::string name;
  Vector3 position{0.0f};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1.0f};
  std::function<void(GameObject&)> build;
};

}  // namespace engine
