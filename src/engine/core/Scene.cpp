#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  // Every object gets its OnDisable and OnDestroy while the scene's systems still exist.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots) DestroyNow(*r);
  objects_.clear();
  systemsById_.clear();
  systems_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *objects_.back();
  roots_.push_back(&go);
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

GameObject& Scene::Instantiate(const Template& t, Transform* parent) {
  BeginBuild();
  GameObject& go = CreateGameObject(t.name, parent);
  go.transform().setLocalPosition(t.position);
  go.transform().setLocalRotation(t.rotation);
  go.transform().setLocalScale(t.scale);
  if (t.build) t.build(go);
  EndBuild();
  return go;
}

GameObject& Scene::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
  BeginBuild();
  GameObject& go = CreateGameObject(t.name, parent);
  go.transform().setLocalScale(t.scale);
  go.transform().SetPositionAndRotation(position, rotation);
  if (t.build) t.build(go);
  EndBuild();
  return go;
}

void Scene::EndBuild() {
  assert(buildDepth_ > 0);
  if (--buildDepth_ > 0) return;
  // Awake may build more; those are handled by their own nested build.
  std::vector<Ref<Component>> pending;
  pending.swap(pendingAwake_);
  for (Ref<Component>& r : pending) {
    Component* c = r.get();
    if (c && !c->awakened_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) ActivateComponent(*c);
  }
}

void Scene::OnComponentAttached(Component& c) {
  if (c.wantsUpdate_) {
    c.updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&c);
  }
  if (c.wantsLateUpdate_) {
    c.lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
    lateUpdaters_.push_back(&c);
  }
  if (c.wantsFixedUpdate_) {
    c.fixedUpdateSlot_ = static_cast<int>(fixedUpdaters_.size());
    fixedUpdaters_.push_back(&c);
  }
  if (building())
    pendingAwake_.push_back(Ref<Component>(&c));
  else if (c.gameObject().activeInHierarchy())
    ActivateComponent(c);
}

void Scene::ActivateComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awakened_) {
    if (building()) return;  // awakened when the build completes
    c.awakened_ = true;
    c.Awake();
  }
  // Awake may have deactivated the object or disabled the component.
  if (c.enabled_ && c.gameObject().activeInHierarchy() && !c.destroyed_) {
    c.OnEnable();
    if (!c.started_) QueueStart(c);
  }
}

void Scene::DeactivateComponent(Component& c) {
  if (c.awakened_ && c.enabled_) c.OnDisable();
  c.StopAllCoroutines();
}

void Scene::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(Ref<Component>(&c));
}

void Scene::StartPending() {
  // Components queued by a Start wait for the next frame.
  std::vector<Ref<Component>> pending;
  pending.swap(pendingStart_);
  for (Ref<Component>& r : pending) {
    Component* c = r.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;  // re-queued on enable
    c->started_ = true;
    c->Start();
  }
}

template <class Fn>
void Scene::RunList(std::vector<Component*>& list, Fn fn) {
  size_t n = list.size();  // components added meanwhile have not started
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) fn(c);
  }
}

void Scene::FixedUpdate(float dt) {
  RunList(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}

void Scene::Update() {
  RunList(updaters_, [](Component* c) { c->Update(); });
}

void Scene::Animate(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(dt);
}

void Scene::LateUpdate() {
  RunList(lateUpdaters_, [](Component* c) { c->LateUpdate(); });
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  pendingDestroy_.push_back({Ref<GameObject>(&object), Time::time() + std::max(0.0f, delay)});
}

void Scene::ProcessDestroys() {
  if (!pendingDestroy_.empty()) {
    double now = Time::time();
    std::vector<GameObject*> due;
    std::erase_if(pendingDestroy_, [&](PendingDestroy& p) {
      GameObject* go = p.object.get();
      if (!go || go->destroyed_) return true;
      if (p.due > now + 1e-5) return false;
      due.push_back(go);
      return true;
    });
    for (GameObject* go : due)
      if (!go->destroyed_) DestroyNow(*go);
    if (!due.empty())
      std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
  }
  if (listsDirty_) {
    Compact(updaters_, &Component::updateSlot_);
    Compact(lateUpdaters_, &Component::lateUpdateSlot_);
    Compact(fixedUpdaters_, &Component::fixedUpdateSlot_);
    listsDirty_ = false;
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
}

void Scene::Compact(std::vector<Component*>& list, int Component::*slot) {
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = static_cast<int>(i);
}

void Scene::MarkDestroyed(GameObject& go) {
  // Callbacks first, while the whole subtree still stands.
  if (go.activeInHierarchy_)
    for (size_t i = 0; i < go.components_.size(); ++i) DeactivateComponent(*go.components_[i]);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    c.StopAllCoroutines();
    if (c.awakened_ && !c.destroyed_) {
      c.destroyed_ = true;
      c.OnDestroy();
    }
    c.destroyed_ = true;
    RemoveFromLists(c);
  }
  go.destroyed_ = true;
  go.activeInHierarchy_ = false;
  std::vector<Transform*> children = go.transform_.children();
  for (Transform* child : children) MarkDestroyed(child->gameObject());
}

void Scene::DestroyNow(GameObject& go) {
  MarkDestroyed(go);
  // Detach the subtree's root; the children go with it.
  if (go.transform_.parent())
    go.transform_.DetachFromParent();
  else
    std::erase(roots_, &go);
}

void Scene::RemoveFromLists(Component& c) {
  if (c.updateSlot_ >= 0) updaters_[c.updateSlot_] = nullptr;
  if (c.lateUpdateSlot_ >= 0) lateUpdaters_[c.lateUpdateSlot_] = nullptr;
  if (c.fixedUpdateSlot_ >= 0) fixedUpdaters_[c.fixedUpdateSlot_] = nullptr;
  c.updateSlot_ = c.lateUpdateSlot_ = c.fixedUpdateSlot_ = -1;
  listsDirty_ = true;
}

bool Scene::WalkActive(const std::function<bool(GameObject&)>& visit) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy_) continue;
    if (visit(*go)) return true;
    const auto& ch = go->transform_.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return false;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  WalkActive([&](GameObject& go) { return go.CompareTag(tag) && (found = &go); });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  WalkActive([&](GameObject& go) {
    if (go.CompareTag(tag)) out.push_back(&go);
    return false;
  });
  return out;
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  WalkActive([&](GameObject& go) { return go.name() == name && (found = &go); });
  return found;
}

}  // namespace engine
