#pragma once
#include <string>

#include "content/BattlefieldLayout.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// Builds the battle's view: the main camera, the panning rig (bounds from the layout),
// the virtual camera that follows the rig with its shake, the ground plane the pointer's
// ray lands on (layer 12) and the grass groups. Values from <dataDir>/camera.json.
// Returns the rig, which carries game::CameraPanning.
// Reads and checks <dataDir>/camera.json alone; engine::DataError names the file and field.
void CheckCameraSettings(const std::string& dataDir);

engine::GameObject& BuildCameraRig(engine::Scene& scene, const BattlefieldLayout& layout, const std::string& dataDir);

}  // namespace content
