/*
 * Lays the active children out in two passes: the first adds up widths and gaps, the second walks
 * from the left edge of that total, setting each child's anchors, pivot and position.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Arrange() {
  Transform& t = transform();
  float total = 0.0f;
  int count = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf() || child.destroyed()) continue;
    total += RectTransform::Of(child).sizeDelta.x;
    ++count;
  }
  if (count == 0) return;
  total += spacing * static_cast<float>(count - 1);
  // Widths 100 and 50 with spacing 10 total 160, so x starts at -80 and the centres land at -30
  // and 55.
  float x = -total * 0.5f;
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeSelf() || child.destroyed()) continue;
    RectTransform& rt = RectTransform::Of(child);
    rt.anchorMin = rt.anchorMax = Vector2(0.5f);
    rt.pivot = Vector2(0.5f);
    rt.anchoredPosition = Vector2(x + rt.sizeDelta.x * 0.5f, 0.0f);
    x += rt.sizeDelta.x + spacing;
  }
}

}  // namespace engine
