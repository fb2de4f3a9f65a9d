#pragma once
#include <string>

#include "content/BattlefieldLayout.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Scene;
class Slider;
struct Material;
}  // namespace engine

namespace content {

// Builds the battle's trench lines from the layout under one parent carrying
// game::TrenchManager, in layout order (player end first): each a trigger volume tagged
// "Trenches" on layer 11 with game::TrenchesControl, its world button, the up, down and
// pass buttons, the hold-progress canvas and the target flag as its last child. Looks
// from <dataDir>/trenches.json. Also the field floor around their ditches, on the ground
// layer of <dataDir>/soldiers.json. Returns the manager's object.
// Reads and checks <dataDir>/trenches.json alone; engine::DataError names the file and field.
void CheckTrenchLook(const std::string& dataDir);

engine::GameObject& BuildTrenches(engine::Scene& scene, const BattlefieldLayout& layout, const std::string& dataDir);

// Parts the towers share with the trenches.
struct HoldCanvasLook {
  float height = 2.6f, width = 240.0f, barHeight = 36.0f, scale = 0.01f;
  engine::Vector4 back{0.17f, 0.17f, 0.17f, 0.8f}, fill{0.94f, 0.89f, 0.26f, 1.0f};
};
struct FlagLook {
  float height = 2.4f;
  const engine::Material* cloth = nullptr;
  const engine::Material* pole = nullptr;
};
// A world-space bar above `parent`, hidden; returns its slider. `canvas` receives the canvas object.
engine::Slider& BuildHoldCanvas(engine::Scene& scene, engine::GameObject& parent, const HoldCanvasLook& look,
                                engine::Vector3 localPosition, engine::GameObject*& canvas);
// A hidden flag (pole and cloth) at `localPosition` under `parent`.
engine::GameObject& BuildTargetFlag(engine::Scene& scene, engine::GameObject& parent, const FlagLook& look,
                                    engine::Vector3 localPosition);

}  // namespace content
