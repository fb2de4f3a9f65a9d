#pragma once
#include <string>

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct ArmyCards;

// The army upgrade screen inside the menu canvas: ten card rows, the detail panel with its
// unlock/upgrade buttons, and the menu tutorial's menu half beside it. The screen starts
// hidden; `opener` (the menu's army button) shows it and carries the ready dot. Returns the
// object holding the CardManager and the MenuTutorialOnMenu.
engine::GameObject& BuildArmyScreen(engine::Scene& scene, engine::GameObject& canvas, const ArmyCards& cards,
                                    engine::Button& opener, const std::string& contentDir);

}  // namespace content
