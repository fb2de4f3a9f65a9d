#pragma once
#include <string>

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The skill-card collection screen inside the menu canvas: pack offers, the bought-card
// level, the equip slots, the card grid, the pack reveal, the card detail panel and the
// pack level-up notice, from data/skill_cards.json. The screen starts hidden; `opener`
// shows it and its back button hides it. Returns the always-active object holding the
// CardsHandler (its first child is the screen).
engine::GameObject& BuildCollectionScreen(engine::Scene& scene, engine::GameObject& canvas, engine::Button& opener,
                                          const std::string& contentDir);
// Reads and checks skill_cards.json and the screen's animators without building anything.
void CheckCollectionData(const std::string& contentDir);

}  // namespace content
