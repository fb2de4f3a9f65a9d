#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Animate(float dt) {
  // Animators woken by an event handler start on the next frame.
  // The running flag is read when an animator's turn comes, so one switched off or on by an
  // event handler earlier in the pass is skipped or advanced as it stands then.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!running_[i]) continue;
    Animator* a = animators_[i];
    a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt);
  }
  if (holes_) {
    size_t kept = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
      if (!animators_[i]) continue;
      animators_[kept] = animators_[i];
      running_[kept] = running_[i];
      animators_[kept]->systemSlot_ = static_cast<int>(kept);
      ++kept;
    }
    animators_.resize(kept);
    running_.resize(kept);
    holes_ = false;
  }
}

void AnimatorSystem::Register(Animator& animator) {
  if (animator.systemSlot_ >= 0) return;
  animator.systemSlot_ = static_cast<int>(animators_.size());
  animators_.push_back(&animator);
  running_.push_back(0);  // registered in Awake; its OnEnable comes next
}

void AnimatorSystem::Unregister(Animator& animator) {
  // A hole, closed after the next pass: removing thousands stays linear.
  if (animator.systemSlot_ < 0) return;
  animators_[static_cast<size_t>(animator.systemSlot_)] = nullptr;
  running_[static_cast<size_t>(animator.systemSlot_)] = 0;
  animator.systemSlot_ = -1;
  holes_ = true;
}

void AnimatorSystem::SetRunning(Animator& animator, bool running) {
  if (animator.systemSlot_ >= 0) running_[static_cast<size_t>(animator.systemSlot_)] = running ? 1 : 0;
}

size_t AnimatorSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
