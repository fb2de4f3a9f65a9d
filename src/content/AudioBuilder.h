#pragma once
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The scene's AudioManager with the sound table of `sceneKind` ("battle" or "menu") from
// data/sounds.json, clips from data/audio/. engine::DataError on a bad table or clip.
// Reads and checks both sound tables of <dataDir>/sounds.json and decodes every clip they name.
void CheckSoundTables(const std::string& dataDir);

engine::GameObject& BuildAudioManager(engine::Scene& scene, const std::string& dataDir,
                                      const std::string& sceneKind);

}  // namespace content
