#include "content/HandBuilder.h"

#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/tutorial/HandController.h"

namespace content {

namespace {
// The marker shows only while the finger is down: on the desktop the system pointer already
// shows where it is the rest of the time.
class HandLook : public engine::Component {
 public:
  void LateUpdate() override {
    auto* anim = gameObject().GetComponent<engine::Animator>();
    auto* image = gameObject().GetComponent<engine::Image>();
    if (anim && image) image->color.w = anim->IsInState("holding") ? 0.35f : 0.0f;
  }
};
}  // namespace

engine::GameObject& BuildHand(engine::GameObject& canvas, const std::string& contentDir) {
  UiKit kit(canvas.scene());
  engine::Image& hand = kit.Panel("Hand", canvas, {{0.0f, 0.0f}, {0, 0}, {170, 170}}, engine::Vector4(1, 1, 1, 0.35f), "hand");
  hand.raycastTarget = false;
  engine::Animator& anim = hand.gameObject().AddComponent<engine::Animator>();
  anim.setController(engine::AnimatorController::Load(contentDir + "/animators/hand.json"));
  game::HandController& c = hand.gameObject().AddComponent<game::HandController>();
  c._animator = &anim;
  c._hideMouse = false;  // the desktop pointer stays; the marker shows where the finger presses
  hand.gameObject().AddComponent<HandLook>();
  return hand.gameObject();
}

}  // namespace content
