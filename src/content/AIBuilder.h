#pragma once
#include <string>

#include "game/battlefield/AIControl.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The opponent's pace from <dataDir>/ai.json; engine::DataError names the field on a fault.
game::AIControl::Settings LoadAISettings(const std::string& dataDir);

// The battle's one game::AIControl on an object of its own. Returns that object.
engine::GameObject& BuildAIControl(engine::Scene& scene, const std::string& dataDir);

}  // namespace content
