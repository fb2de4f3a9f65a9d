#include "content/HandBuilder.h"

#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/tutorial/HandController.h"

namespace content {

engine::GameObject& BuildHand(engine::GameObject& canvas, const std::string& contentDir) {
  UiKit kit(canvas.scene());
  engine::Image& hand = kit.Panel("Hand", canvas, {{0.0f, 0.0f}, {0, 0}, {170, 170}}, engine::Vector4(1, 1, 1, 0.35f), "hand");
  hand.raycastTarget = false;
  engine::Animator& anim = hand.gameObject().AddComponent<engine::Animator>();
  anim.setController(engine::AnimatorController::Load(contentDir + "/animators/hand.json"));
  game::HandController& c = hand.gameObject().AddComponent<game::HandController>();
  c._animator = &anim;
  c._hideMouse = false;  // the desktop pointer stays; the marker shows where the finger is
  return hand.gameObject();
}

}  // namespace content
