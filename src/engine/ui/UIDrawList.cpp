/*
 * Flattens a scene's canvases into one back-to-front list of graphics. SortedCanvases orders the
 * root canvases, GraphicsOf filters the graphics under each, and Collect joins the two and stamps
 * every item with its place in the list. Nothing is kept between calls, so each call reads the
 * scene afresh.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Overlays draw after everything the cameras see.
int Group(const Canvas& c) { return c.renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

// Climbs from the graphic's own object and stops below the root, whose own enabled state is not
// tested here.
bool HiddenByNestedCanvas(const Graphic& g, const Canvas& root) {
  for (const Transform* t = &g.transform(); t && t != &root.transform(); t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return true;
  return false;
}
}  // namespace

std::vector<Canvas*> UIDrawList::SortedCanvases(const Scene& scene) {
  const CanvasRegistry* registry = scene.FindSystem<CanvasRegistry>();
  if (!registry) return {};
  struct Keyed {
    Canvas* canvas;
    std::vector<int> path;  // hierarchy order: sibling indices from the root down, then the component's
  };
  // A canvas that is component 1 on child 0 of the third scene root gets the path {2, 0, 1}.
  std::vector<Keyed> keyed;
  const std::vector<GameObject*>& roots = scene.roots();
  for (Canvas* c : registry->canvases()) {
    if (!c->isRootCanvas()) continue;
    Keyed k{c, {}};
    const GameObject& go = c->gameObject();
    const auto& components = go.components();
    for (size_t i = 0; i < components.size(); ++i)
      if (components[i].get() == c) k.path.push_back(static_cast<int>(i));
    // The climb runs from leaf to root, so the indices are pushed backwards and reversed
    // afterwards.
    const Transform* t = &go.transform();
    for (; t->parent(); t = t->parent()) k.path.push_back(t->GetSiblingIndex());
    k.path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(k.path.begin(), k.path.end());
    keyed.push_back(std::move(k));
  }
  // Group decides first, then sortingOrder; the path breaks ties, so equal orders still give the
  // same result every time.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (Group(*a.canvas) != Group(*b.canvas)) return Group(*a.canvas) < Group(*b.canvas);
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    return a.path < b.path;
  });
  std::vector<Canvas*> canvases;
  canvases.reserve(keyed.size());
  for (const Keyed& k : keyed) canvases.push_back(k.canvas);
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
      // The size is read before the item goes in, so depth starts at 0 and runs on across
      // canvases.
      items.push_back(
          {g, canvas, rt.canvasRect(), rt.screenRect(), g->color, static_cast<int>(items.size())});
    }
  }
  return items;
}

}  // namespace engine
