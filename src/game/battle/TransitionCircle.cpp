/*
 * Maps the animator's state to the image's fill and visibility in LateUpdate: closing fills by
 * normalizedTime, closed counts as 1, and other states give 0, which hides the image.
 */
#include "game/battle/TransitionCircle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void TransitionCircle::LateUpdate() {
  auto* anim = gameObject().GetComponent<engine::Animator>();
  auto* image = gameObject().GetComponent<engine::Image>();
  if (!anim || !image) return;
  float covered = 0.0f;
  if (anim->IsInState("closing")) covered = anim->normalizedTime();
  if (anim->IsInState("closed")) covered = 1.0f;
  image->setFillAmount(covered);
  image->color.w = covered > 0.0f ? 1.0f : 0.0f;
}

}  // namespace game
