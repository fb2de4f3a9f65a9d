/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, with live_ keeping the two
 * paired, and takes component memory from the object pool.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Scene.h"

namespace engine {

void* Component::operator new(size_t size) { return AllocatePooled(size); }
void Component::operator delete(void* p) { FreePooled(p); }

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (gameObject_) gameObject_->scene().RefreshRunnable(*this);
  if (!on) {
    SendDisable();
    return;
  }
  // Before Awake, or on an inactive or dying object, only the flag changes and no callback is
  // sent.
  if (!gameObject_ || !awakened_ || destroyed_ || !gameObject_->activeInHierarchy() || gameObject_->dying_) return;
  SendEnable();
  if (!started_) gameObject_->scene().QueueStart(*this);
}

void Component::SendEnable() {
  if (live_) return;
  // Set before the callback, so that disabling the component inside OnEnable still sends
  // OnDisable.
  live_ = true;
  OnEnable();
}

void Component::SendDisable() {
  if (!live_) return;
  live_ = false;
  OnDisable();
}

}  // namespace engine
