#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct PointerEventData;

// A part of a game object's behaviour. The object owns it; the scene calls its
// lifecycle in the order Awake -> OnEnable -> Start -> Update/LateUpdate per frame,
// FixedUpdate per physics step -> OnDisable -> OnDestroy.
//
// Overrides of Update, LateUpdate and FixedUpdate must be public: the scene only
// calls them on classes that override them, and it checks that at compile time.
class Component : public Object {
 public:
  ~Component() override = default;

  // Components live in pools, one per class: AddComponent places each in its own class's.
  static void* operator new(size_t size);
  static void operator delete(void* p);

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;

  // Disabling stops the per-frame calls and sends OnDisable; routines keep running.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && objectActive_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics messages, sent to every component of the collider's object and of its body's
  // object that overrides them (overrides must be public, checked at compile time).
  enum PhysicsMessage : uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
  };
  bool handlesPhysics(PhysicsMessage m) const { return (physicsMessages_ & m) != 0; }
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

  // Pointer messages from the UI event system, sent to the element's components.
  virtual void OnPointerDown(const PointerEventData& data) {}
  virtual void OnPointerUp(const PointerEventData& data) {}
  virtual void OnPointerClick(const PointerEventData& data) {}
  // Whether the class overrides each pointer message: the event system hands a message
  // to the nearest object up the hierarchy that has a handler for it.
  bool handlesPointerDown() const { return handlesPointerDown_; }
  bool handlesPointerUp() const { return handlesPointerUp_; }
  bool handlesPointerClick() const { return handlesPointerClick_; }

  // Named calls (animation events, delayed calls, messages). Return true when handled.
  virtual bool OnMessage(std::string_view name) { return false; }

  // Stops every routine and delayed call this component started (Behaviour overrides).
  virtual void StopAllCoroutines() {}

  bool awakened() const { return awakened_; }
  bool started() const { return started_; }
  bool idle() const { return idle_; }

 protected:
  // A component with nothing to do frame after frame (a slider nobody drags) leaves its
  // per-frame calls until it says otherwise; enabling, starting and every other rule stay.
  void SetIdle(bool idle);

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* gameObject_ = nullptr;
  uint32_t typeId_ = UINT32_MAX;  // the class it was added as
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  // OnEnable was sent and no OnDisable since: every OnEnable gets exactly one OnDisable,
  // whatever a callback turns on or off on the way.
  bool live_ = false;
  bool idle_ = false;
  // Its object's activeInHierarchy, copied here whenever that changes, so the per-frame
  // checks of thousands of components read only the component.
  bool objectActive_ = false;
  void SendEnable();
  void SendDisable();
  // The class's entries in the per-frame call tables (0: it does not override that call),
  // and its slots in the scene's lists.
  uint8_t updateCall_ = 0, lateUpdateCall_ = 0, fixedUpdateCall_ = 0;
  int updateSlot_ = -1, lateUpdateSlot_ = -1, fixedUpdateSlot_ = -1;
  bool handlesPointerDown_ = false, handlesPointerUp_ = false, handlesPointerClick_ = false;
  uint8_t physicsMessages_ = 0;
};

}  // namespace engine
