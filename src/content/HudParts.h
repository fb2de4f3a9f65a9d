#pragma once
// The pieces the battle HUD is built from, shared by the files that build its parts.
#include <memory>
#include <string>

#include "content/BattleConfig.h"
#include "content/SceneAssets.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/battle/InGameUI.h"

namespace engine {
class Button;
}

namespace game {
class TutorialBehaviour;
}

namespace content::hud {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;
using game::InGameUI;

constexpr int kUiLayer = 5;
// Canvas units: the HUD is laid out for a canvas 3000 units wide (the scaler matches the width).
constexpr float kSmall = 110, kNormal = 150, kLarge = 260, kHuge = 420;
constexpr float kArrowSide = 320;  // the tutorial's arrow

inline const Vector4 kSoldierColours[5] = {{0.25f, 0.50f, 0.85f, 1},
                                           {0.30f, 0.42f, 0.70f, 1},
                                           {0.55f, 0.45f, 0.85f, 1},
                                           {0.20f, 0.62f, 0.75f, 1},
                                           {0.78f, 0.36f, 0.22f, 1}};
inline const Vector4 kSkillColours[5] = {{0.85f, 0.50f, 0.15f, 1},
                                         {0.70f, 0.30f, 0.20f, 1},
                                         {0.45f, 0.65f, 0.25f, 1},
                                         {0.90f, 0.80f, 0.30f, 1},
                                         {0.40f, 0.55f, 0.80f, 1}};

struct Hud {
  engine::Scene& scene;
  UiKit kit;
  const BattleConfig& config;
  std::string dataDir;
  InGameUI& ui;
  GameObject& root;
  SceneAssets& assets;

  std::shared_ptr<const engine::AnimatorController> Controller(const char* name) const {
    return engine::AnimatorController::Load(dataDir + "/animators/" + name + ".json");
  }
  void AddPopper(GameObject& go) { go.AddComponent<engine::Animator>().setController(Controller("pop")); }
  engine::Image& Shade(const std::string& name) {
    GameObject& go = kit.Fill(name, root);
    engine::Image& img = go.AddComponent<engine::Image>();
    img.color = palette::kShade;
    return img;
  }
};

void BuildPausePanel(Hud& h);
// The detail view (CardInfoData) over the HUD, closed by a tap.
void BuildCardInfo(Hud& h);
// A small "i" button that opens the detail view on card `index` (0..9).
engine::Button& AddInfoButton(UiKit& kit, GameObject& parent, int index, Anchor at);
// The picture and colour of card index 0..10.
std::string CardSprite(int index);
Vector4 CardColour(int index);
void BuildResultPanels(Hud& h, SceneAssets& templates);

}  // namespace content::hud
