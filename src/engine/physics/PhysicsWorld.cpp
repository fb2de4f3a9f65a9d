/*
 * Keeps the records behind a scene's physics and runs the fixed step. Colliders and bodies that
 * register get a slot in a vector of records, and a collider is bound to the nearest registered
 * body at or above its object. These calls mostly edit records and set dirty flags; Prepare later
 * turns the flags into Bullet objects. A step prepares, simulates, writes poses back to the
 * transforms and then delivers contact messages. A slot of -1 on a component means it is not
 * registered.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() { Physics::ForgetWorld(this); }

void PhysicsWorld::FixedStep(float dt) {
  Impl& w = *impl_;
  // Must come first: simOrder and the body pointers in hot, read just below, are brought up to
  // date here.
  w.Prepare(true);
  if (btFuzzyZero(dt)) {  // no step: Bullet works out no kinematic velocity
    for (auto& b : w.bodies)
      if (b.body) w.hot[&b - w.bodies.data()].stepVelocity = b.body->getLinearVelocity();
  } else {
    // Kinematic bodies' are taken as Bullet works their velocity out (SaveKinematicStates).
    for (int b : w.simOrder) w.hot[b].stepVelocity = w.hot[b].body->getLinearVelocity();
  }
  // With zero substeps allowed, Bullet takes a single step of exactly dt instead of saving up time
  // for fixed ones.
  w.world.stepSimulation(dt, 0, dt);
  w.WriteBack();
  w.indexValid = false;
  w.syncedFrame = -1;
  // Messages are gathered first and delivered last, when poses are written and the index is marked
  // stale, so code run by a message sees the finished step.
  std::vector<Impl::Message> messages;
  w.CollectContacts(messages);
  w.Deliver(messages);
}

void PhysicsWorld::SyncTransforms() {
  impl_->indexValid = false;
  impl_->syncedFrame = -1;
}

void PhysicsWorld::setIndexCellSize(float size) {
  // The floor keeps a zero or negative size out of the index: 0 becomes 0.05.
  impl_->cellSize = std::max(0.05f, size);
  impl_->indexValid = false;
  impl_->indexReset = true;
}

float PhysicsWorld::contactOffset() const { return impl_->contactOffset; }
void PhysicsWorld::setContactOffset(float d) { impl_->contactOffset = std::max(0.0f, d); }

int PhysicsWorld::colliderCount() const {
  // Removed colliders leave their record behind with a null pointer, so the vector's size would
  // count too many.
  return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                        [](const Impl::ColliderRec& r) { return r.collider != nullptr; }));
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                        [](const Impl::BodyRec& b) { return b.rb != nullptr; }));
}

// ---- colliders ----

int PhysicsWorld::Impl::ResolveBody(const Collider& c) const {
  // The search starts at the collider's own object and passes over a Rigidbody without a slot, so
  // a disabled body hands its colliders to the next one up.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->slot_ >= 0) return rb->slot_;
  return -1;
}

// Expects an unbound slot; binding twice would list the collider twice. A solid collider with a
// body becomes part of that body's compound, while a trigger or a collider without a body gets a
// collision object of its own.
void PhysicsWorld::Impl::Bind(int slot) {
  ColliderRec& r = colliders[slot];
  r.body = ResolveBody(*r.collider);
  r.trigger = r.collider->isTrigger();
  if (r.body >= 0 && !r.trigger) {
    auto& ch = bodies[r.body].children;
    // Children stay sorted by seq: 7 joining 2, 5, 9 goes before the 9. BuildBody adds shapes in
    // this order, so a position here is also the child index in the compound.
    auto at = std::lower_bound(ch.begin(), ch.end(), r.seq,
                               [&](int s, uint32_t seq) { return colliders[s].seq < seq; });
    ch.insert(at, slot);
    bodies[r.body].dirty = true;
  } else {
    if (r.body >= 0) bodies[r.body].triggers.push_back(slot);
    r.ownDirty = true;
  }
  MarkDirty();
  MarkEntry(slot);
}

// Goes by the trigger flag stored at Bind, not the collider's present one, so it finds the right
// list even after the flag was switched.
void PhysicsWorld::Impl::Unbind(int slot) {
  ColliderRec& r = colliders[slot];
  if (r.body >= 0 && !r.trigger) {
    std::erase(bodies[r.body].children, slot);
    bodies[r.body].dirty = true;
  } else if (r.body >= 0) {
    std::erase(bodies[r.body].triggers, slot);
  }
  RemoveOwnFromWorld(r);
  r.own.reset();
  r.ownCompound.reset();
  r.body = -1;
  MarkDirty();
}

void PhysicsWorld::Impl::RebindSubtree(GameObject& root) {
  for (Collider* c : root.GetComponentsInChildren<Collider>()) {
    if (c->slot_ < 0 || c->world_ != &scene.System<PhysicsWorld>()) continue;
    // A collider below a nearer registered body still resolves to that one and is left alone.
    if (ResolveBody(*c) == colliders[c->slot_].body) continue;
    Unbind(c->slot_);
    Bind(c->slot_);
  }
}

void PhysicsWorld::AddCollider(Collider& c) {
  Impl& w = *impl_;
  if (c.slot_ >= 0) return;
  int slot;
  if (!w.freeColliders.empty()) {
    slot = w.freeColliders.back();
    w.freeColliders.pop_back();
  } else {
    slot = static_cast<int>(w.colliders.size());
    w.colliders.emplace_back();
  }
  Impl::ColliderRec& r = w.colliders[slot];
  r = Impl::ColliderRec{};
  // Zero means not numbered yet. The number stays on the component, so switching it off and on
  // keeps its place in the result order.
  if (c.seq_ == 0) c.seq_ = ++w.nextSeq;
  r.collider = &c;
  r.seq = c.seq_;
  r.layer = c.gameObject().layer();
  c.slot_ = slot;
  w.Bind(slot);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  Impl& w = *impl_;
  if (c.slot_ < 0) return;
  if (w.scene.closing()) {
    // The world goes with the scene; no contact ends and nothing is unlinked one by one.
    w.colliders[c.slot_].collider = nullptr;
    w.watchDirty = true;
    if (c.slot_ < static_cast<int>(w.queryColliders.size())) w.queryColliders[c.slot_] = nullptr;
    if (c.slot_ < static_cast<int>(w.entries.size())) w.entries[c.slot_].order = 0;
    c.slot_ = -1;
    return;
  }
  int slot = c.slot_;
  std::vector<Impl::Message> exits;
  // Pairs are ended while the record still names its collider and body; Unbind clears the body.
  w.EndPairsOf(slot, exits);
  w.Unbind(slot);
  Impl::ColliderRec& r = w.colliders[slot];
  // Kept alive for now, because the body's compound may point at this shape until Prepare rebuilds
  // it.
  if (r.shape) w.retiredShapes.push_back(std::move(r.shape));
  r.collider = nullptr;
  if (slot < static_cast<int>(w.queryColliders.size())) w.queryColliders[slot] = nullptr;
  if (slot < static_cast<int>(w.entries.size())) w.entries[slot].order = 0;
  c.slot_ = -1;
  // Goes on the released list, not the free list AddCollider draws from, so a collider added
  // during Deliver is not handed this slot by this call.
  w.releasedColliders.push_back(slot);
  w.MarkDirty();
  w.Deliver(exits);
}

void PhysicsWorld::ColliderRebind(Collider& c) {
  if (c.slot_ < 0) return;
  impl_->Unbind(c.slot_);
  impl_->Bind(c.slot_);
}

void PhysicsWorld::ColliderShapeChanged(Collider& c) {
  if (c.slot_ < 0) return;
  impl_->colliders[c.slot_].shapeDirty = true;
  impl_->MarkDirty();
  impl_->MarkEntry(c.slot_);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  if (c.slot_ < 0) return nullptr;
  int b = impl_->colliders[c.slot_].body;
  return b >= 0 ? impl_->bodies[b].rb : nullptr;
}

// Bullet is given group and mask when an object joins the world, so a new matrix takes effect only
// by rebuilding the objects.
void PhysicsWorld::LayerMatrixChanged() {
  for (auto& b : impl_->bodies)
    if (b.rb) b.dirty = true;
  for (auto& r : impl_->colliders)
    if (r.collider) r.ownDirty = true;
  impl_->MarkDirty();
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
  Impl& w = *impl_;
  if (rb.slot_ >= 0) return;
  int b;
  if (!w.freeBodies.empty()) {
    b = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    b = static_cast<int>(w.bodies.size());
    w.bodies.emplace_back();
    w.hot.emplace_back();
    w.bodyFresh.push_back(false);
  }
  w.bodies[b] = Impl::BodyRec{};
  w.hot[b] = Impl::BodyHot{};
  w.bodyFresh[b] = false;
  if (rb.seq_ == 0) rb.seq_ = ++w.nextSeq;
  w.bodies[b].rb = &rb;
  w.bodies[b].seq = rb.seq_;
  // Set before RebindSubtree, since ResolveBody sees only bodies that have a slot.
  rb.slot_ = b;
  w.bodyOrderDirty = true;
  w.RebindSubtree(rb.gameObject());
  w.MarkDirty();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  Impl& w = *impl_;
  if (rb.slot_ < 0) return;
  if (w.scene.closing()) {
    w.bodies[rb.slot_].rb = nullptr;
    w.bodyOrderDirty = true;
    rb.slot_ = -1;
    return;
  }
  int b = rb.slot_;
  Impl::BodyRec& br = w.bodies[b];
  // The motion is saved on the component, where BuildBody picks it up if the body is added again.
  if (br.body && br.simulated) {
    const btVector3& v = br.body->getLinearVelocity();
    const btVector3& a = br.body->getAngularVelocity();
    rb.velocity_ = Vector3(v.x(), v.y(), v.z());
    rb.angularVelocity_ = Vector3(a.x(), a.y(), a.z());
  }
  w.RemoveBodyFromWorld(br);
  if (w.hot[b].saving) std::erase(w.saving, b);
  // Cleared before the rebinding below, or ResolveBody would find this same body again.
  rb.slot_ = -1;
  // Its colliders move to the next body up (or none), in slot order.
  std::vector<int> bound = br.children;
  bound.insert(bound.end(), br.triggers.begin(), br.triggers.end());
  std::sort(bound.begin(), bound.end());
  for (int s : bound) {
    if (!w.colliders[s].collider || w.colliders[s].body != b) continue;
    w.Unbind(s);
    w.Bind(s);
  }
  // Reset only after the loop, as Unbind still edits this record's lists.
  w.bodies[b] = Impl::BodyRec{};
  w.hot[b] = Impl::BodyHot{};
  w.bodyFresh[b] = false;
  w.freeBodies.push_back(b);
  w.bodyOrderDirty = true;
  w.MarkDirty();
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  impl_->bodies[rb.slot_].dirty = true;
  impl_->MarkDirty();
}

}  // namespace engine
