#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Keeps a world-space panel turned toward the main camera, upright and without yaw.
class FindCamera : public engine::Component {
 public:
  // The main camera's object, taken at start; without one the panel stops its frame calls.
  engine::Ref<engine::GameObject> cameraMain;

  void Start() override;
  void Update() override;
};

}  // namespace game
