#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeId.h"

namespace engine {

class Scene;

// A named, tagged node of the scene with a transform and components. Created and
// owned by its scene; destroyed through Scene::Destroy.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;
  // Game objects share a pool, so one soldier's parts lie together.
  static void* operator new(size_t size);
  static void operator delete(void* p);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Grows with every layer set on any object: a cache of layers looks again only then.
  static uint64_t layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  bool destroyed() const { return destroyed_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    for (uint32_t i = 0; i < componentCount_; ++i)
      if (Holds<T>(i)) return static_cast<T*>(components_[i].get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (uint32_t i = 0; i < componentCount_; ++i)
      if (Holds<T>(i)) out.push_back(static_cast<T*>(components_[i].get()));
    return out;
  }
  // By the class id the component was added with; the hierarchy is asked once per pair of classes.
  template <class T>
  static bool IsA(const Component& c) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    const uint32_t want = detail::ComponentTypeId<T>();
    if (c.typeId_ == want) return true;
    if constexpr (std::is_final_v<T>) {
      return false;
    } else {
      return detail::TypeRelations::IsA(c.typeId_, want, c,
                                        [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; });
    }
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (const Transform* child : transform_.children())
      if (auto* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls OnMessage(name) on every component; returns whether any handled it.
  bool SendMessage(std::string_view name);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (uint32_t i = 0; i < componentCount_; ++i)
      if (Holds<T>(i)) out.push_back(static_cast<T*>(components_[i].get()));
    for (const Transform* child : transform_.children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  // Whether component i is a T, read from the ids kept here: the components themselves are
  // touched only once one matches.
  template <class T>
  bool Holds(uint32_t i) const {
    const uint32_t type = i < kKeptTypes ? componentTypes_[i] : components_[i]->typeId_;
    if (type == detail::ComponentTypeId<T>()) return true;
    if constexpr (std::is_final_v<T>) {
      return false;
    } else {
      if (const uint8_t k = detail::TypeRelations::Known(type, detail::ComponentTypeId<T>())) return k == 2;
      return IsA<T>(*components_[i]);
    }
  }

  void Attach(std::unique_ptr<Component> c, uint8_t updateCall, uint8_t lateCall, uint8_t fixedCall);
  void ReparentInScene(Transform* oldParent, Transform* newParent);
  // Recomputes activeInHierarchy for this subtree after a change above it.
  void OnParentActivityChanged();
  void RefreshActivity();

  // What every frame reads comes first. The object is 256 bytes, so its pool slot starts on
  // a cache line: the first line holds the flags and component ids (the look-ups), the
  // second the layer and the transform's pose (the walks up the hierarchy, the query index).
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool dying_ = false;  // its OnDisable and OnDestroy calls are under way
  static constexpr uint32_t kKeptTypes = 8;
  uint32_t componentCount_ = 0;
  uint32_t componentTypes_[kKeptTypes] = {};  // the first components' class ids
  Scene* scene_;
  int layer_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int rootSlot_ = -1;     // in the scene's root list, -1 when it has a parent
  uint32_t objectSlot_ = 0;  // in the scene's owning list
  std::string name_;
  std::string tag_ = "Untagged";
  static inline uint64_t layerChanges_ = 0;
};

namespace detail {
template <class T>
constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
constexpr bool OverridesLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T>
constexpr bool OverridesFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
// The class's own per-frame calls, made without the virtual look-up: the component is
// exactly a T, made by AddComponent<T>.
template <class T, FrameCall kind>
void CallOwn(Component& c) {
  T& t = static_cast<T&>(c);
  if constexpr (kind == FrameCall::Update)
    t.T::Update();
  else if constexpr (kind == FrameCall::LateUpdate)
    t.T::LateUpdate();
  else
    t.T::FixedUpdate();
}
template <class T, FrameCall kind, bool overrides>
uint8_t FrameCallOf() {
  if constexpr (overrides) {
    static const uint8_t id = AddFrameCall(kind, &CallOwn<T, kind>);
    return id;
  } else {
    return 0;
  }
}
using PointerMessage = void (Component::*)(const PointerEventData&);
template <class T>
constexpr bool OverridesPointerDown = !std::is_same_v<decltype(&T::OnPointerDown), PointerMessage>;
template <class T>
constexpr bool OverridesPointerUp = !std::is_same_v<decltype(&T::OnPointerUp), PointerMessage>;
template <class T>
constexpr bool OverridesPointerClick = !std::is_same_v<decltype(&T::OnPointerClick), PointerMessage>;
using TriggerMessage = void (Component::*)(Collider&);
using CollisionMessage = void (Component::*)(const Collision&);
template <class T>
constexpr uint8_t PhysicsMessages =
    (std::is_same_v<decltype(&T::OnTriggerEnter), TriggerMessage> ? 0 : Component::kTriggerEnter) |
    (std::is_same_v<decltype(&T::OnTriggerStay), TriggerMessage> ? 0 : Component::kTriggerStay) |
    (std::is_same_v<decltype(&T::OnTriggerExit), TriggerMessage> ? 0 : Component::kTriggerExit) |
    (std::is_same_v<decltype(&T::OnCollisionEnter), CollisionMessage> ? 0 : Component::kCollisionEnter) |
    (std::is_same_v<decltype(&T::OnCollisionStay), CollisionMessage> ? 0 : Component::kCollisionStay) |
    (std::is_same_v<decltype(&T::OnCollisionExit), CollisionMessage> ? 0 : Component::kCollisionExit);
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  void* slot = AllocatePooled<T>();
  T* made;
  try {
    made = ::new (slot) T(std::forward<Args>(args)...);
  } catch (...) {
    FreePooled(slot);
    throw;
  }
  std::unique_ptr<T> owned(made);
  T& ref = *owned;
  Component& base = ref;
  base.typeId_ = detail::ComponentTypeId<T>();
  base.handlesPointerDown_ = detail::OverridesPointerDown<T>;
  base.handlesPointerUp_ = detail::OverridesPointerUp<T>;
  base.handlesPointerClick_ = detail::OverridesPointerClick<T>;
  base.physicsMessages_ = detail::PhysicsMessages<T>;
  Attach(std::move(owned), detail::FrameCallOf<T, detail::FrameCall::Update, detail::OverridesUpdate<T>>(),
         detail::FrameCallOf<T, detail::FrameCall::LateUpdate, detail::OverridesLateUpdate<T>>(),
         detail::FrameCallOf<T, detail::FrameCall::FixedUpdate, detail::OverridesFixedUpdate<T>>());
  return ref;
}

}  // namespace engine
