#include "game/camera/UIHitFilter.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

bool UIHitFilter::IsMouseOverUIWithIgnores() {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  for (const engine::RaycastResult& hit : events->RaycastAll(engine::Vector2(engine::Input::mousePosition())))
    if (hit.gameObject && hit.gameObject->CompareTag(kBlockingTag)) return true;
  return false;
}

}  // namespace game
