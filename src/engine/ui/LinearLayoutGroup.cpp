/*
 * Lays the active children out along x or y, as vertical_ says, in two passes: one sums sizes and
 * gaps, the next places each child about the element's centre.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LinearLayoutGroup::Arrange() {
  Transform& t = transform();
  const int axis = vertical_ ? 1 : 0;
  float total = 0.0f;
  int count = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf() || child.destroyed()) continue;
    total += RectTransform::Of(child).sizeDelta[axis];
    ++count;
  }
  if (count == 0) return;
  total += spacing * static_cast<float>(count - 1);
  // Sizes 40 and 60 with spacing 20 total 120, so `at` starts at -60 and the centres land at -40
  // and 30.
  float at = -total * 0.5f;
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf() || child.destroyed()) continue;
    RectTransform& rt = RectTransform::Of(child);
    rt.anchorMin = rt.anchorMax = Vector2(0.5f);
    rt.pivot = Vector2(0.5f);
    Vector2 p(0.0f);
    p[axis] = at + rt.sizeDelta[axis] * 0.5f;
    rt.anchoredPosition = p;
    at += rt.sizeDelta[axis] + spacing;
  }
}

}  // namespace engine
