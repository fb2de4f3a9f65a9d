#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class RectTransform;
class Text;
class Toggle;
class Transform;
struct Template;
}  // namespace engine

namespace game {

// The stage map of the menu: every stage played so far, the current one and the next three,
// and the launch of the current stage's battle, whose scene repeats in a cycle of eight.
class LevelMap : public engine::Behaviour {
 public:
  // A node's look for passed (and current) stages and for stages still to come.
  struct SpriteSet {
    std::string sprite;
    engine::Vector4 colour{1.0f};
  };

  engine::Animator* transitionCircleAnim = nullptr;
  const engine::Template* firstLevel = nullptr;
  const engine::Template* levels = nullptr;
  const engine::Template* lastLevel = nullptr;
  engine::Transform* levelParent = nullptr;
  SpriteSet PassedLevelSprite, NotPassedLevelSprite;
  engine::Text* stageText = nullptr;  // the play button's caption of the stage

  std::vector<engine::Toggle*> stageToggles;
  int currentLevelIndex = 2;  // build index of the scene to load
  int levelIndex = 1;         // stage number to be played
  bool isLoad = false;

  // Build index of the battle of stage n (n >= 1): 2..9 in a cycle.
  static int SceneOfStage(int stage);

  void Start() override;
  void SetLevelMap();
  void ToggleValueChanged(bool isOn);
  void StartBattle();
  engine::Routine LoadScene();

 private:
  void KeepCurrentStageInView(float nodeStep);

  std::optional<float> placedY_;  // where the scene put the nodes' parent, before any shift
};

}  // namespace game
