#include "game/camera/UIHitFilter.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

bool UIHitFilter::IsMouseOverUIWithIgnores() {
  return IsBlockedAt(engine::Vector2(engine::Input::mousePosition()));
}

bool UIHitFilter::IsBlockedAt(engine::Vector2 screen) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  for (const engine::RaycastResult& hit : events->RaycastAll(screen))
    if (hit.gameObject && hit.gameObject->CompareTag(kBlockingTag)) return true;
  return false;
}

}  // namespace game
