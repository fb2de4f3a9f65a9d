#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Animate(float dt) {
  // Animators woken by an event handler start on the next frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt);
  }
  if (holes_) {
    std::erase(animators_, nullptr);
    for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = static_cast<int>(i);
    holes_ = false;
  }
}

void AnimatorSystem::Register(Animator& animator) {
  if (animator.systemSlot_ >= 0) return;
  animator.systemSlot_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
  // A hole, closed after the next pass: removing thousands stays linear.
  if (animator.systemSlot_ < 0) return;
  animators_[static_cast<size_t>(animator.systemSlot_)] = nullptr;
  animator.systemSlot_ = -1;
  holes_ = true;
}

size_t AnimatorSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
