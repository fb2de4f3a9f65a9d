/*
 * Keeps an object's activity, components and place among the scene's roots in step with the scene.
 * A change of activity runs down the hierarchy through RefreshActivity, which updates the
 * components' copied flags before the scene calls any of them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), transform_(*this), name_(std::move(name)) {}

// Keeps the slot a whole number of cache lines (see the field order).
static_assert(sizeof(GameObject) % 64 == 0 || sizeof(void*) != 8);

void* GameObject::operator new(size_t size) {
  return size == sizeof(GameObject) ? AllocatePooled<GameObject>() : AllocatePooled(size);
}
void GameObject::operator delete(void* p) { FreePooled(p); }

GameObject::~GameObject() {
  // Routines live in frames owned by the scheduler; end them before their owner goes.
  for (auto& c : components_) c->StopAllCoroutines();
}

void GameObject::setLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  // Where assert is compiled out, a bad layer is pulled into range: 40 becomes 31.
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
  // An unchanged result ends the walk here, so a child switched off by itself keeps its whole
  // subtree untouched when its parent turns on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // All flags are refreshed before the first callback, so a callback that looks at a sibling
  // component sees the new state.
  for (size_t i = 0; i < components_.size(); ++i) {
    components_[i]->objectActive_ = now;
    scene_->RefreshRunnable(*components_[i]);
  }
  // Goes by index because a callback may add components, and growing the vector would invalidate
  // iterators.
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

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t updateCall, uint8_t lateCall, uint8_t fixedCall) {
  assert(!destroyed_);
  c->gameObject_ = this;
  c->objectActive_ = activeInHierarchy_;
  c->updateCall_ = updateCall;
  c->lateUpdateCall_ = lateCall;
  c->fixedUpdateCall_ = fixedCall;
  // Look-ups read the first eight class ids from this array; from the ninth component on, Holds
  // reads the id from the component.
  if (componentCount_ < kKeptTypes) componentTypes_[componentCount_] = c->typeId_;
  components_.push_back(std::move(c));
  // Counted before the scene is told, since GetComponent searches only up to this count.
  ++componentCount_;
  scene_->OnComponentAttached(*components_.back());
}

void GameObject::ReparentInScene(Transform* oldParent, Transform* newParent) {
  // Only gaining a first parent or losing the last one touches the root list; a move between two
  // parents changes nothing here.
  if (!oldParent && newParent) scene_->RemoveRoot(*this);
  if (oldParent && !newParent) scene_->AddRoot(*this);
}

bool GameObject::SendMessage(std::string_view name) {
  bool handled = false;
  // The |= does not short-circuit, so later components get the message even after one has handled
  // it.
  for (size_t i = 0; i < components_.size(); ++i) handled |= components_[i]->OnMessage(name);
  return handled;
}

}  // namespace engine
