#include "game/camera/HiddenBehindScenery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {
// A blocker this close to the canvas is the canvas's own surroundings, not something in front.
constexpr float kNearCanvas = 0.5f;
}  // namespace

bool HiddenBehindScenery::Blocked() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vector3 from = camera->transform().position(), to = transform().position();
  const float distance = engine::Magnitude(to - from);
  if (distance <= kNearCanvas) return false;
  const engine::Ray ray{from, (to - from) / distance};
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, distance - kNearCanvas)) {
    if (!hit.collider || hit.collider->isTrigger()) continue;
    engine::GameObject& blocker = hit.collider->gameObject();
    if (blocker.CompareTag("Soldier")) continue;
    bool own = false;
    for (engine::Transform* t = transform().parent(); t && !own; t = t->parent())
      own = &t->gameObject() == &blocker;
    if (!own) return true;
  }
  return false;
}

engine::Canvas* HiddenBehindScenery::Target() {
  if (!canvas_) canvas_ = gameObject().GetComponent<engine::Canvas>();
  return canvas_;
}

void HiddenBehindScenery::Start() {
  // Nobody looks at the bar: what hides it does not matter, and it leaves its frame calls.
  if (!engine::Presentation::seen()) SetIdle(true);
}

void HiddenBehindScenery::LateUpdate() {
  // Once the canvas was switched, it is known to be there.
  if (shown_ < 0 && !Target()) return;
  const int8_t show = Blocked() ? 0 : 1;
  if (show == shown_) return;
  canvas_->setEnabled(show != 0);
  shown_ = show;
}

void HiddenBehindScenery::OnDisable() {
  if (engine::Canvas* canvas = Target()) {
    canvas->setEnabled(true);
    shown_ = 1;
  }
}

}  // namespace game
