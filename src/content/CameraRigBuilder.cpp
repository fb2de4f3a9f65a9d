#include "content/CameraRigBuilder.h"

#include "engine/core/Scene.h"
#include "game/camera/CameraPanning.h"

namespace content {

engine::GameObject& BuildCameraRig(engine::Scene& scene, const BattlefieldLayout& layout, const std::string& dataDir) {
  (void)layout;
  (void)dataDir;
  engine::GameObject& rig = scene.CreateGameObject("CameraRig");
  rig.AddComponent<game::CameraPanning>();
  return rig;
}

}  // namespace content
