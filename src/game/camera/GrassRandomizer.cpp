/*
 * Gives each direct child a random uniform scale and yaw once, when the object awakes.
 */
#include "game/camera/GrassRandomizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

void GrassRandomizer::Awake() {
  // With min_Value 0.8 and max_Value 1.2 the draw runs from 8 to 12, so 9.5 becomes 0.95.
  for (engine::Transform* tuft : transform().children()) {
    // Drawn in tenths, as the designers tuned the ranges.
    tempScale = engine::Random::Range(min_Value * 10.0f, max_Value * 10.0f) / 10.0f;
    randomYEuler = static_cast<float>(engine::Random::Range(0, 361));
    tempScaleV3 = engine::Vector3(tempScale);
    tempEulv3 = engine::Vector3(0.0f, randomYEuler, 0.0f);
    tuft->setLocalScale(tempScaleV3);
    tuft->setLocalEulerAngles(tempEulv3);
  }
}

}  // namespace game
