#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Template.h"
#include "engine/core/TypeId.h"

namespace engine {

// Owns a tree of game objects and runs their lifecycle. Objects and components
// created while the scene is being built (or a template instantiated) are awakened
// together once the build is complete, so builders can wire them up first.
class Scene {
 public:
  explicit Scene(int buildIndex = -1, std::string name = {});
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // The template's own pose, relative to the parent.
  GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
  // A world pose. Awake has run on the copy when this returns; Start waits for the next frame.
  GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Removes the object and its children after `delay` seconds of game time, at the end of a frame.
  void Destroy(GameObject& object, float delay = 0.0f);

  // Look-ups in hierarchy order (roots in creation order, children depth first).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* r : roots_)
      if (r)
        if (T* c = r->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* r : roots_)
      if (r) r->CollectInChildren<T>(out, includeInactive);
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;  // active objects, first by hierarchy order
  const std::vector<GameObject*>& roots() const {
    CompactRoots();
    return roots_;
  }
  size_t objectCount() const { return objects_.size(); }

  // Groups creations so that Awake runs after the whole group exists. Nests.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }
  // While the scene is being destroyed whole: systems may skip unlinking each object.
  bool closing() const { return closing_; }

  RoutineScheduler& routines() { return routines_; }

  // Systems are found by their exact class, through a per-class id.
  template <class T>
  T& System() {
    if (T* t = FindSystem<T>()) return *t;
    systems_.push_back(std::make_unique<T>(*this));
    const uint32_t id = detail::SystemTypeId<T>();
    if (systemsById_.size() <= id) systemsById_.resize(id + 1, nullptr);
    systemsById_[id] = systems_.back().get();
    return static_cast<T&>(*systems_.back());
  }
  template <class T>
  T* FindSystem() const {
    const uint32_t id = detail::SystemTypeId<T>();
    return id < systemsById_.size() ? static_cast<T*>(systemsById_[id]) : nullptr;
  }

  // Frame phases, in the order the application loop calls them.
  void StartPending();
  void FixedUpdate(float dt);
  void Update();
  void TickRoutines() { routines_.Tick(); }
  void Animate(float dt);
  void LateUpdate();
  void ProcessDestroys();

 private:
  friend class GameObject;
  friend class Component;

  void OnComponentAttached(Component& c);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void QueueStart(Component& c);
  void DestroyNow(GameObject& go);
  void AddRoot(GameObject& go);
  void RemoveRoot(GameObject& go);
  void CompactRoots() const;
  void DeleteDoomed();
  bool WalkActive(const std::function<bool(GameObject&)>& visit) const;
  void MarkDestroyed(GameObject& go);
  void RemoveFromLists(Component& c);
  // Whether the component gets its per-frame calls now; kept beside each list so a frame
  // looks only at the flags, not at every component of thousands of inactive parts.
  void RefreshRunnable(Component& c);
  void RunList(std::vector<Component*>& list, const std::vector<uint8_t>& runs, detail::FrameCall kind);
  void Compact(std::vector<Component*>& list, std::vector<uint8_t>& runs, int Component::*slot);

  int buildIndex_;
  std::string name_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemsById_;
  // Objects in no particular order (each knows its slot, so one leaves in constant time).
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Creation order; a removed root leaves a hole until enough holes make closing them cheap.
  mutable std::vector<GameObject*> roots_;
  mutable size_t rootHoles_ = 0;
  std::vector<GameObject*> doomed_;  // marked destroyed, deleted at the end of the frame
  bool closing_ = false;
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
  std::vector<uint8_t> updateRuns_, lateUpdateRuns_, fixedUpdateRuns_;
  bool listsDirty_ = false;
  std::vector<Ref<Component>> pendingAwake_;
  std::vector<Ref<Component>> pendingStart_;
  struct PendingDestroy {
    Ref<GameObject> object;
    double due;
    uint64_t order;
  };
  // A heap, soonest first: a frame looks only at the destructions that are due.
  std::vector<PendingDestroy> pendingDestroy_;
  static bool Later(const PendingDestroy& a, const PendingDestroy& b);  // heap order: soonest on top
  uint64_t nextDestroyOrder_ = 0;
  int buildDepth_ = 0;
};

}  // namespace engine
