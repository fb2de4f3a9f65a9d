/*
 * Finds screen points where a scripted press will land as intended, and queues taps and drags as
 * input for coming frames. The point finders combine a UI raycast with a physics raycast through
 * the main camera and queue nothing themselves. The gestures do not check their points, so callers
 * look for a point first and then keep the returned frame as the time to wait for.
 */
#include "app/PointerGestures.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/ButtonController.h"

namespace app::pointer {

using engine::InputTime;
using engine::Vector2;

bool NoUiAt(Vector2 p) {
  engine::EventSystem* events = engine::EventSystem::current();
  return !events || events->RaycastAll(p).empty();
}

bool OnScreen(Vector2 p) {
  const float margin = 12.0f;
  return p.x >= margin && p.y >= margin && p.x <= engine::Screen::width() - margin &&
         p.y <= engine::Screen::height() - margin;
}

engine::GameObject* HitAt(Vector2 p) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(cam->ScreenPointToRay(p));
  return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

// Unlike NoUiAt, this fails without an event system, since nothing could then confirm who takes
// the press.
std::optional<Vector2> HudTapPoint(engine::GameObject* element) {
  if (!element || !element->activeInHierarchy()) return std::nullopt;
  const Vector2 p = engine::RectTransform::Of(*element).screenRect().center();
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events || !OnScreen(p)) return std::nullopt;
  // Only when the element itself would take the press (nothing drawn over it).
  std::vector<engine::RaycastResult> hits = events->RaycastAll(p);
  // The front hit may be another object, as long as its click handler is this element.
  if (hits.empty() || engine::EventSystem::FindHandler(hits.front().gameObject,
                                                       engine::EventSystem::PointerMessage::Click) != element)
    return std::nullopt;
  return p;
}

std::optional<Vector2> GroundPoint(float screenY) {
  const float w = static_cast<float>(engine::Screen::width());
  // The strict pass tries all five columns before the lenient one starts, so bare ground near the
  // edge beats a trench in the middle. On a 1000 pixel wide screen the order is 500, 300, 700,
  // 150, 850.
  for (bool lenient : {false, true})
    for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
      const Vector2 p(w * fx, screenY);
      if (!NoUiAt(p)) continue;
      engine::GameObject* hit = HitAt(p);
      auto* button = hit ? hit->GetComponent<game::ButtonController>() : nullptr;
      if (!button || (lenient && (hit->GetComponent<game::TrenchesControl>() ||
                                  hit->GetComponent<game::TowerBehaviour>())))
        return p;
    }
  return std::nullopt;
}

int64_t Tap(engine::InputScript& input, int64_t frame, Vector2 point, int settleFrames) {
  input.Press(InputTime::Frame(frame + 1), point);
  input.Release(InputTime::Frame(frame + 2), point);
  return frame + 2 + settleFrames;
}

// With 12 steps at frame 100 the press is at 101, the moves start at 102, the release is at 114
// and 115 is returned.
int64_t Drag(engine::InputScript& input, int64_t frame, Vector2 from, Vector2 to, int steps) {
  input.Press(InputTime::Frame(frame + 1), from);
  input.MoveAlong(InputTime::Frame(frame + 2), from, to, steps);
  input.Release(InputTime::Frame(frame + 2 + steps), to);
  return frame + 3 + steps;
}

}  // namespace app::pointer
