#include "game/battlefield/TowerBehaviour.h"

#include "engine/core/GameObject.h"

namespace game {

void TowerBehaviour::Start() { GetComponents(); }
void TowerBehaviour::GetComponents() {}
void TowerBehaviour::TakeDamage(int damage) { currentHealth -= damage; }
void TowerBehaviour::SetTargetTower() {}
void TowerBehaviour::MouseUpEvent() {}
void TowerBehaviour::LevelEnd() {}
engine::GameObject* TowerBehaviour::GetFlag() const {
  const auto& kids = gameObject().transform().children();
  return kids.empty() ? nullptr : &kids.back()->gameObject();
}

}  // namespace game
