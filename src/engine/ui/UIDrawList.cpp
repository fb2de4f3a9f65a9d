#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Overlays draw after everything the cameras see.
int Group(const Canvas& c) { return c.renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

bool HiddenByNestedCanvas(const Graphic& g, const Canvas& root) {
  for (const Transform* t = &g.transform(); t && t != &root.transform(); t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return true;
  return false;
}
}  // namespace

std::vector<Canvas*> UIDrawList::SortedCanvases(const Scene& scene) {
  std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled() || !c->isRootCanvas(); });
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (Group(*a) != Group(*b)) return Group(*a) < Group(*b);
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

std::vector<Graphic*> UIDrawList::GraphicsOf(Canvas& canvas) {
  std::vector<Graphic*> graphics = canvas.gameObject().GetComponentsInChildren<Graphic>();
  std::erase_if(graphics, [&](Graphic* g) { return !g->enabled() || HiddenByNestedCanvas(*g, canvas); });
  return graphics;
}

std::vector<UIDrawItem> UIDrawList::Collect(const Scene& scene) {
  std::vector<UIDrawItem> items;
  for (Canvas* canvas : SortedCanvases(scene)) {
    for (Graphic* g : GraphicsOf(*canvas)) {
      const RectTransform& rt = g->rectTransform();
      items.push_back(
          {g, canvas, rt.canvasRect(), rt.screenRect(), g->color, static_cast<int>(items.size())});
    }
  }
  return items;
}

}  // namespace engine
