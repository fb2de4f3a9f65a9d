#pragma once
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The scene's AudioManager with the sound table of `sceneKind` ("battle" or "menu") from
// data/sounds.json, clips from data/audio/. engine::DataError on a bad table or clip.
engine::GameObject& BuildAudioManager(engine::Scene& scene, const std::string& dataDir,
                                      const std::string& sceneKind);
// Reads and checks that table and its clips without building anything.
void CheckSoundTable(const std::string& dataDir, const std::string& sceneKind);

}  // namespace content
