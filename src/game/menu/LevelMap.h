#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// The stage launcher of the menu: shows the player's stage and starts its battle, whose
// scene repeats in a cycle of eight.
class LevelMap : public engine::Behaviour {
 public:
  engine::Animator* transitionCircleAnim = nullptr;
  engine::Text* stageText = nullptr;
  int currentLevelIndex = 2;  // build index of the scene to load
  int levelIndex = 1;         // stage number to be played
  bool isLoad = false;

  // Build index of the battle of stage n (n >= 1): 2..9 in a cycle.
  static int SceneOfStage(int stage);

  void Start() override;
  void SetLevelMap();
  void StartBattle();
  engine::Routine LoadScene();
};

}  // namespace game
