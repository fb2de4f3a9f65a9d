/*
 * Keeps a scene's objects and carries their components from attachment to destruction. A component
 * attached during a build waits in pendingAwake_ until the outermost EndBuild; ActivateComponent
 * then awakens it, enables it and queues its Start. StartPending makes it runnable, and RunList
 * calls it in the frame phases. Destroy only queues a request, which ProcessDestroys carries out
 * once it is due. Removal leaves null holes in the root and call lists, so stored slots stay valid
 * until a compaction renumbers them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  // Every object gets its OnDisable and OnDestroy while the scene's systems still exist.
  // Nothing is unlinked on the way: the whole scene goes.
  closing_ = true;
  // A copy, because callbacks may create objects and so grow roots_ during the loop.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* r : roots)
    if (r && !r->destroyed_) {
      MarkDestroyed(*r);
      RemoveRoot(*r);
    }
  doomed_.clear();
  objects_.clear();
  systemsById_.clear();
  systems_.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *objects_.back();
  go.objectSlot_ = static_cast<uint32_t>(objects_.size() - 1);
  AddRoot(go);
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
  // Inside an outer build this only lowers the depth, so the copy is returned before its Awake has
  // run.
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
    // A component on an inactive object leaves the list with awakened_ still false, so a later
    // ActivateComponent can awaken it.
    if (c && !c->awakened_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) ActivateComponent(*c);
  }
}

void Scene::OnComponentAttached(Component& c) {
  // Not started yet, so not runnable.
  if (c.updateCall_) {
    // The slot indexes both the component list and its flag list, so the two must grow together.
    c.updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&c);
    updateRuns_.push_back(0);
  }
  if (c.lateUpdateCall_) {
    c.lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
    lateUpdaters_.push_back(&c);
    lateUpdateRuns_.push_back(0);
  }
  if (c.fixedUpdateCall_) {
    c.fixedUpdateSlot_ = static_cast<int>(fixedUpdaters_.size());
    fixedUpdaters_.push_back(&c);
    fixedUpdateRuns_.push_back(0);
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
  if (c.enabled_ && c.gameObject().activeInHierarchy() && !c.destroyed_ && !c.gameObject().dying_) {
    c.SendEnable();
    if (!c.started_) QueueStart(c);
  }
}

void Scene::DeactivateComponent(Component& c) {
  c.SendDisable();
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
    // Set before Start runs, so being enabled again inside Start does not queue a second one.
    c->started_ = true;
    RefreshRunnable(*c);
    c->Start();
  }
}

// The flag holds the component's call number rather than 1: with updateCall_ 3, a runnable
// component stores 3 and RunList uses calls[3], while 0 means skip. A change to one of these
// conditions takes effect only once this runs again.
void Scene::RefreshRunnable(Component& c) {
  const uint8_t runs = c.started_ && c.enabled_ && !c.idle_ && !c.destroyed_ && c.objectActive_;
  // A runnable one's flag is its entry in the call table.
  if (c.updateSlot_ >= 0) updateRuns_[static_cast<size_t>(c.updateSlot_)] = runs ? c.updateCall_ : 0;
  if (c.lateUpdateSlot_ >= 0) lateUpdateRuns_[static_cast<size_t>(c.lateUpdateSlot_)] = runs ? c.lateUpdateCall_ : 0;
  if (c.fixedUpdateSlot_ >= 0) fixedUpdateRuns_[static_cast<size_t>(c.fixedUpdateSlot_)] = runs ? c.fixedUpdateCall_ : 0;
}

// RemoveFromLists zeroes the flag whenever it nulls the pointer, so a hole in the list is never
// dereferenced.
void Scene::RunList(std::vector<Component*>& list, const std::vector<uint8_t>& runs, detail::FrameCall kind) {
  const detail::FrameFn* calls = detail::FrameCalls(kind);
  size_t n = list.size();  // components added meanwhile have not started
  // By index: a call may add to the lists. The flag is read when its turn comes, so a
  // component disabled by an earlier one this frame is skipped.
  for (size_t i = 0; i < n; ++i)
    if (const uint8_t call = runs[i]) calls[call](*list[i]);
}

void Scene::FixedUpdate(float dt) {
  RunList(fixedUpdaters_, fixedUpdateRuns_, detail::FrameCall::FixedUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}

void Scene::Update() {
  RunList(updaters_, updateRuns_, detail::FrameCall::Update);
}

void Scene::Animate(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(dt);
}

void Scene::LateUpdate() {
  RunList(lateUpdaters_, lateUpdateRuns_, detail::FrameCall::LateUpdate);
}

// Standard heaps keep the greatest element on top, so the later entry must compare as less. On
// equal times the request order decides: of orders 3 and 4, 3 comes off first.
bool Scene::Later(const PendingDestroy& a, const PendingDestroy& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

// A negative delay counts as zero, and even a zero delay waits for ProcessDestroys. An object may
// be queued twice; the later entry finds it destroyed or gone and does nothing.
void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  pendingDestroy_.push_back(
      {Ref<GameObject>(&object), Time::time() + std::max(0.0f, delay), nextDestroyOrder_++});
  std::push_heap(pendingDestroy_.begin(), pendingDestroy_.end(), Later);
}

void Scene::ProcessDestroys() {
  const double now = Time::time();
  // The tolerance lets an entry through slightly early: with now at 1.999995, one due at 2.0
  // passes, as the limit is 2.000005.
  if (!pendingDestroy_.empty() && pendingDestroy_.front().due <= now + 1e-5) {
    std::vector<PendingDestroy> due;
    while (!pendingDestroy_.empty() && pendingDestroy_.front().due <= now + 1e-5) {
      std::pop_heap(pendingDestroy_.begin(), pendingDestroy_.end(), Later);
      // Collected before any callback runs, so a Destroy called from OnDestroy stays in the heap
      // until the next ProcessDestroys.
      due.push_back(std::move(pendingDestroy_.back()));
      pendingDestroy_.pop_back();
    }
    // The due ones go in the order they were asked for.
    std::sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) { return a.order < b.order; });
    for (PendingDestroy& p : due)
      if (GameObject* go = p.object.get(); go && !go->destroyed_) DestroyNow(*go);
    DeleteDoomed();
  }
  // The size includes the holes: 3 holes in 12 entries give 12 >= 12 and compact, 3 in 13 do not.
  if (rootHoles_ > 0 && rootHoles_ * 4 >= roots_.size()) CompactRoots();
  if (listsDirty_) {
    Compact(updaters_, updateRuns_, &Component::updateSlot_);
    Compact(lateUpdaters_, lateUpdateRuns_, &Component::lateUpdateSlot_);
    Compact(fixedUpdaters_, fixedUpdateRuns_, &Component::fixedUpdateSlot_);
    listsDirty_ = false;
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
}

// Closes the holes in place and keeps the call order. Entries A, null, B with flags 1, 0, 2 become
// A, B with 1, 2, and B's slot drops from 2 to 1. It must not run while RunList walks the same
// list.
void Scene::Compact(std::vector<Component*>& list, std::vector<uint8_t>& runs, int Component::*slot) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[kept] = list[i];
    runs[kept] = runs[i];
    list[kept]->*slot = static_cast<int>(kept);
    ++kept;
  }
  list.resize(kept);
  runs.resize(kept);
}

// Handles the parent before its children, and deactivates all components of an active object
// before the first OnDestroy. A component that was never awakened gets no OnDestroy but still
// leaves the call lists.
void Scene::MarkDestroyed(GameObject& go) {
  // Callbacks first, while the whole subtree still stands. Nothing on the object is turned
  // on again from here: an OnDisable that re-enables a sibling must not leave it enabled,
  // and registered somewhere, as it is freed.
  go.dying_ = true;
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
  for (size_t i = 0; i < go.components_.size(); ++i) go.components_[i]->objectActive_ = false;
  if (!closing_) doomed_.push_back(&go);
  std::vector<Transform*> children = go.transform_.children();
  for (Transform* child : children) MarkDestroyed(child->gameObject());
}

// Unlinking also keeps a parent destroyed later in the same batch from reaching this subtree
// again, which would put its objects in doomed_ twice.
void Scene::DestroyNow(GameObject& go) {
  MarkDestroyed(go);
  // Detach the subtree's root; the children go with it.
  if (go.transform_.parent())
    go.transform_.DetachFromParent();
  else
    RemoveRoot(go);
}

// Frees each object by swapping it with the last one. With A, B, C, D and B doomed, D moves to
// slot 1 and B is popped. The slot is read at each turn, since an earlier swap may have changed
// it.
void Scene::DeleteDoomed() {
  for (GameObject* go : doomed_) {
    const size_t slot = go->objectSlot_;
    if (slot != objects_.size() - 1) {
      std::swap(objects_[slot], objects_.back());
      objects_[slot]->objectSlot_ = static_cast<uint32_t>(slot);
    }
    objects_.pop_back();
  }
  doomed_.clear();
}

void Scene::AddRoot(GameObject& go) {
  go.rootSlot_ = static_cast<int>(roots_.size());
  roots_.push_back(&go);
}

// Leaves a hole instead of erasing, so the other roots keep their slots. A second call does
// nothing.
void Scene::RemoveRoot(GameObject& go) {
  if (go.rootSlot_ < 0) return;
  roots_[static_cast<size_t>(go.rootSlot_)] = nullptr;
  go.rootSlot_ = -1;
  ++rootHoles_;
}

void Scene::CompactRoots() const {
  if (rootHoles_ == 0) return;
  std::erase(roots_, nullptr);
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootSlot_ = static_cast<int>(i);
  rootHoles_ = 0;
}

// Entries are nulled, not erased, because the other components' slots must stay valid until
// Compact.
void Scene::RemoveFromLists(Component& c) {
  if (c.updateSlot_ >= 0) {
    updaters_[c.updateSlot_] = nullptr;
    updateRuns_[c.updateSlot_] = 0;
  }
  if (c.lateUpdateSlot_ >= 0) {
    lateUpdaters_[c.lateUpdateSlot_] = nullptr;
    lateUpdateRuns_[c.lateUpdateSlot_] = 0;
  }
  if (c.fixedUpdateSlot_ >= 0) {
    fixedUpdaters_[c.fixedUpdateSlot_] = nullptr;
    fixedUpdateRuns_[c.fixedUpdateSlot_] = 0;
  }
  c.updateSlot_ = c.lateUpdateSlot_ = c.fixedUpdateSlot_ = -1;
  listsDirty_ = true;
}

// Visits parents before children, and stops when visit returns true. Pushing in reverse keeps the
// order: roots A, B with C, D under A are visited as A, C, D, B. An inactive object hides its
// whole subtree.
bool Scene::WalkActive(const std::function<bool(GameObject&)>& visit) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go || !go->activeInHierarchy_) continue;
    if (visit(*go)) return true;
    const auto& ch = go->transform_.children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return false;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // The assignment yields a non-null pointer, which counts as true and ends the walk at the first
  // match.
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
