/*
 * Finds a press point by sending the same kind of raycast a press would, and gives up with an
 * empty result at the first check that fails.
 */
#include "app/UiTap.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace app {

std::optional<engine::Vector2> TapPoint(engine::GameObject* element) {
  if (!element || !element->activeInHierarchy()) return std::nullopt;
  const engine::Vector2 p = engine::RectTransform::Of(*element).screenRect().center();
  const float margin = 2.0f;
  if (p.x < margin || p.y < margin || p.x > engine::Screen::width() - margin || p.y > engine::Screen::height() - margin)
    return std::nullopt;
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return std::nullopt;
  std::vector<engine::RaycastResult> hits = events->RaycastAll(p);
  // The front hit need not be the element itself: what must match is the object that FindHandler
  // names for a click on it.
  if (hits.empty() ||
      engine::EventSystem::FindHandler(hits.front().gameObject, engine::EventSystem::PointerMessage::Click) != element)
    return std::nullopt;
  return p;
}

}  // namespace app
