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
// Reads and checks <contentDir>/skill_cards.json alone; engine::DataError names the file and field.
void CheckCollectionScreen(const std::string& contentDir);

engine::GameObject& BuildCollectionScreen(engine::Scene& scene, engine::GameObject& canvas, engine::Button& opener,
                                          const std::string& contentDir);

}  // namespace content
