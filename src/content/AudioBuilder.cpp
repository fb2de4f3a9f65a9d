#include "content/AudioBuilder.h"

#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"

namespace content {

engine::GameObject& BuildAudioManager(engine::Scene& scene, const std::string&, const std::string&) {
  engine::GameObject& go = scene.CreateGameObject("AudioManager");
  go.AddComponent<game::AudioManager>();
  return go;
}

}  // namespace content
