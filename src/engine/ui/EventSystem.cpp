/*
 * Turns the primary mouse button into pointer messages for UI components. On a press or release,
 * Update ray casts to the topmost graphic, walks up its parents to an object that handles the
 * message, and calls that object's components. Press remembers the receiver in press_, and Release
 * uses it to send the up message and to decide whether a click follows. One PointerEventData is
 * shared by the whole gesture, so its fields must be filled in before each Send. A file-wide list,
 * kept by OnEnable and OnDisable, decides which event system does the work.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

bool Handles(const Component& c, EventSystem::PointerMessage m) {
  switch (m) {
    case EventSystem::PointerMessage::Down:
      return c.handlesPointerDown();
    case EventSystem::PointerMessage::Up:
      return c.handlesPointerUp();
    case EventSystem::PointerMessage::Click:
      return c.handlesPointerClick();
  }
  return false;
}

bool HasHandler(const GameObject& go, EventSystem::PointerMessage m) {
  if (!go.activeInHierarchy()) return false;
  for (const auto& c : go.components())
    if (c->isActiveAndEnabled() && Handles(*c, m)) return true;
  return false;
}

// Enabled event systems in the order they were enabled: current() is asked every frame, and
// walking a battle's whole hierarchy for it would cost more than the rest of the UI.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// Systems of different scenes share the list, so the scene is compared too; of two in one scene,
// the one enabled earlier wins.
EventSystem* FirstEnabled(const Scene& scene) {
  for (EventSystem* es : Enabled())
    if (&es->gameObject().scene() == &scene && es->isActiveAndEnabled()) return es;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  Scene* scene = SceneManager::activeScene();
  return scene ? FirstEnabled(*scene) : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  struct CanvasGraphics {
    Canvas* canvas;
    std::vector<Graphic*> graphics;
    int firstDepth;
  };
  std::vector<CanvasGraphics> layers;
  // Numbers the graphics through all canvases in draw order: with canvases of 3 and 2 graphics,
  // the second starts at 3 and its last graphic has depth 4.
  int depth = 0;
  for (Canvas* canvas : UIDrawList::SortedCanvases(scene())) {
    layers.push_back({canvas, UIDrawList::GraphicsOf(*canvas), depth});
    depth += static_cast<int>(layers.back().graphics.size());
  }
  std::vector<RaycastResult> hits;
  // Going backwards through canvases and graphics puts the last drawn first, so the hits need no
  // sorting and TopmostAt can take the front one.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    Vector2 point;
    if (!layer->canvas->ScreenToCanvasPoint(screenPoint, point)) continue;
    for (size_t i = layer->graphics.size(); i-- > 0;) {
      Graphic* g = layer->graphics[i];
      if (!g->raycastTarget || !g->rectTransform().canvasRect().Contains(point)) continue;
      hits.push_back({&g->gameObject(), g, layer->canvas, screenPoint,
                      layer->canvas->CanvasToWorldPoint(point), layer->canvas->sortingOrder,
                      layer->firstDepth + static_cast<int>(i)});
    }
  }
  return hits;
}

bool EventSystem::IsPointerOverGameObject() const {
  return TopmostAt(Vector2(Input::mousePosition())).valid();
}

RaycastResult EventSystem::TopmostAt(Vector2 position) const {
  std::vector<RaycastResult> hits = RaycastAll(position);
  return hits.empty() ? RaycastResult{} : hits.front();
}

GameObject* EventSystem::FindHandler(GameObject* from, PointerMessage message) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    if (HasHandler(t->gameObject(), message)) return &t->gameObject();
  return nullptr;
}

void EventSystem::Send(GameObject& target, PointerMessage message, const PointerEventData& data) {
  // By index: a handler may add components.
  for (size_t i = 0; i < target.components().size(); ++i) {
    // Checked again for each component, because a handler called earlier in the loop may have
    // deactivated the object or disabled a later component.
    if (!target.activeInHierarchy()) return;
    Component& c = *target.components()[i];
    if (!c.isActiveAndEnabled() || !Handles(c, message)) continue;
    switch (message) {
      case PointerMessage::Down:
        c.OnPointerDown(data);
        break;
      case PointerMessage::Up:
        c.OnPointerUp(data);
        break;
      case PointerMessage::Click:
        c.OnPointerClick(data);
        break;
    }
  }
}

void EventSystem::Update() {
  if (FirstEnabled(scene()) != this) return;  // a second event system stays idle
  Vector2 position(Input::mousePosition());
  data_.position = position;
  data_.delta = Input::mouseDelta();
  // The press is handled first, so when both edges are reported in one frame the release still
  // finds its press.
  if (Input::GetMouseButtonDown(0)) Press(position);
  if (Input::GetMouseButtonUp(0) && pressing_) Release(position);
}

void EventSystem::Press(Vector2 position) {
  RaycastResult top = TopmostAt(position);
  data_.button = 0;
  data_.pressPosition = position;
  data_.pointerPressRaycast = top;
  data_.pointerCurrentRaycast = top;
  data_.rawPointerPress = top.gameObject;
  data_.eligibleForClick = true;
  // Set even when nothing was hit, so that the matching release still runs and resets the press
  // state.
  pressing_ = true;
  rawPress_ = top.gameObject;
  press_ = nullptr;
  data_.pointerPress = nullptr;
  if (!top.valid()) return;
  // A Down handler takes precedence. Failing that, a Click handler is recorded without being sent
  // anything, so that Release can recognise it.
  if (GameObject* down = FindHandler(top.gameObject, PointerMessage::Down)) {
    press_ = down;
    data_.pointerPress = down;
    Send(*down, PointerMessage::Down, data_);
  } else if (GameObject* click = FindHandler(top.gameObject, PointerMessage::Click)) {
    press_ = click;
    data_.pointerPress = click;
  }
}

void EventSystem::Release(Vector2 position) {
  RaycastResult top = TopmostAt(position);
  data_.pointerCurrentRaycast = top;
  // Read again from the Refs, since the objects may have been destroyed since the press.
  data_.pointerPress = press_.get();
  data_.rawPointerPress = rawPress_.get();
  if (GameObject* pressed = press_.get()) Send(*pressed, PointerMessage::Up, data_);
  // The up handler may have destroyed or moved things: look again.
  GameObject* pressed = press_.get();
  GameObject* clickHandler = top.valid() ? FindHandler(top.gameObject, PointerMessage::Click) : nullptr;
  // A press on one button released over another sends Up to the first and Click to neither.
  if (pressed && pressed == clickHandler && data_.eligibleForClick) {
    double now = Time::unscaledTime();
    // Clicks at 1.0, 1.2 and 1.6 seconds count 1, 2 and then 1 again, as the last gap of 0.4 is
    // over the limit.
    data_.clickCount =
        (data_.clickCount > 0 && now - data_.clickTime < kMultiClickSeconds) ? data_.clickCount + 1 : 1;
    data_.clickTime = now;
    Send(*pressed, PointerMessage::Click, data_);
  }
  data_.eligibleForClick = false;
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
  press_ = nullptr;
  rawPress_ = nullptr;
  pressing_ = false;
}

// Appending puts a re-enabled system behind those already enabled, so toggling one can hand the
// work to another.
void EventSystem::OnEnable() { Enabled().push_back(this); }

void EventSystem::OnDisable() {
  // The list holds plain pointers that FirstEnabled dereferences, so a system must leave it before
  // it goes away.
  std::erase(Enabled(), this);
  // A press in progress is dropped: its release will not click.
  press_ = nullptr;
  rawPress_ = nullptr;
  pressing_ = false;
  data_.eligibleForClick = false;
}

}  // namespace engine
