#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CardSpawner;

// One card tile of the level-up pick (or of a detail view, without a panel).
class CardController : public engine::Behaviour {
 public:
  engine::Text* title = nullptr;
  engine::Text* explanation = nullptr;
  engine::Text* shortExplanation = nullptr;
  std::vector<engine::GameObject*> Icons;  // one per card index, 0..10
  CardSpawner* Spawner = nullptr;
  engine::Button* controllerButton = nullptr;
  int cardIndex = 0;

  void Start() override;
  void SetCard(int index, std::string titleValue, std::string explanationValue, std::string shortExplanationValue,
               CardSpawner* currentSpawner);
  void ClickEvent();
};

}  // namespace game
