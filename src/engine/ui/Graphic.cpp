/*
 * Ties a graphic to its object's RectTransform: Awake and the non-const accessor add one when
 * missing, while the const accessor and canvas() only look and may give null.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

const RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

}  // namespace engine
