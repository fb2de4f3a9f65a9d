/*
 * Places the active children in rows by rewriting their anchors, pivot and anchored position on
 * each Arrange, so values set on those elsewhere do not last; sizes are left alone.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Arrange() {
  Transform& t = transform();
  std::vector<RectTransform*> cells;
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (child.activeSelf() && !child.destroyed()) cells.push_back(&RectTransform::Of(child));
  }
  const int perRow = std::max(columns, 1);
  const int count = static_cast<int>(cells.size());
  const float top = RectTransform::Of(gameObject()).rect().height * 0.5f;
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow, column = i % perRow;
    // The last row may be short: with 4 columns and 6 children, row 1 holds 2, centred at -0.5 and
    // +0.5 cell widths.
    const int inRow = std::min(perRow, count - row * perRow);
    RectTransform& rt = *cells[static_cast<size_t>(i)];
    rt.anchorMin = rt.anchorMax = Vector2(0.5f);
    rt.pivot = Vector2(0.5f);
    rt.anchoredPosition = Vector2((static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * cellSize.x,
                                  top - (static_cast<float>(row) + 0.5f) * cellSize.y);
  }
}

}  // namespace engine
