#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Animate(float dt) {
  iterating_ = true;
  // Animators woken by an event handler start on the next frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt);
  }
  iterating_ = false;
  if (holes_) {
    std::erase(animators_, nullptr);
    holes_ = false;
  }
}

void AnimatorSystem::Register(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (iterating_) {
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

size_t AnimatorSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
