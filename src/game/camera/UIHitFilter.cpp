#include "game/camera/UIHitFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
// The last answer: a held finger asks every frame, and a hit test walks every canvas.
struct LastHit {
  engine::Ref<engine::EventSystem> events;  // reads empty once that scene is gone
  engine::Vector2 position{0.0f};
  bool blocked = false;
};
LastHit last;
}  // namespace

bool UIHitFilter::IsMouseOverUIWithIgnores() {
  return IsBlockedAt(engine::Vector2(engine::Input::mousePosition()));
}

bool UIHitFilter::IsBlockedAt(engine::Vector2 screen) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  // Asked again when the point moves, when a press begins, or in another scene's UI.
  if (events == last.events.get() && screen == last.position && !engine::Input::GetMouseButtonDown(0))
    return last.blocked;
  bool blocked = false;
  for (const engine::RaycastResult& hit : events->RaycastAll(screen))
    if (hit.gameObject && hit.gameObject->CompareTag(kBlockingTag)) {
      blocked = true;
      break;
    }
  last = {engine::Ref<engine::EventSystem>(events), screen, blocked};
  return blocked;
}

}  // namespace game
