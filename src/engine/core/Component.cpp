#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (gameObject_) gameObject_->scene().RefreshRunnable(*this);
  if (!gameObject_ || !awakened_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
  if (on) {
    OnEnable();
    if (!started_) gameObject_->scene().QueueStart(*this);
  } else {
    OnDisable();
  }
}

}  // namespace engine
