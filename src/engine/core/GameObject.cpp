#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Routines live in frames owned by the scheduler; end them before their owner goes.
  for (auto& c : components_) c->StopAllCoroutines();
}

void GameObject::setLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  layer_ = std::clamp(layer, 0, 31);
  ++layerChanges_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshActivity();
}

void GameObject::OnParentActivityChanged() { RefreshActivity(); }

void GameObject::RefreshActivity() {
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_) && !destroyed_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (size_t i = 0; i < components_.size(); ++i) scene_->RefreshRunnable(*components_[i]);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now)
      scene_->ActivateComponent(c);
    else
      scene_->DeactivateComponent(c);
  }
  // Copy: a callback above may reparent children.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActivity();
}

void GameObject::Attach(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsLate, bool wantsFixed) {
  assert(!destroyed_);
  c->gameObject_ = this;
  c->wantsUpdate_ = wantsUpdate;
  c->wantsLateUpdate_ = wantsLate;
  c->wantsFixedUpdate_ = wantsFixed;
  components_.push_back(std::move(c));
  scene_->OnComponentAttached(*components_.back());
}

void GameObject::ReparentInScene(Transform* oldParent, Transform* newParent) {
  if (!oldParent && newParent) scene_->RemoveRoot(*this);
  if (oldParent && !newParent) scene_->AddRoot(*this);
}

bool GameObject::SendMessage(std::string_view name) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) handled |= components_[i]->OnMessage(name);
  return handled;
}

}  // namespace engine
