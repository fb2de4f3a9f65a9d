// Trigger and collision messages: which collider pairs touch after a step, compared with
// the step before, delivered in the order of the pairs' creation numbers.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }

struct Touch {
  uint32_t seqA, seqB;
  uint32_t order;  // as found: a pair's points keep it
  int slotA, slotB;
  bool trigger;
  ContactPoint contact;  // as seen from A; the collider pointers are filled on delivery
  Vector3 impulseOnA;
};

// How far a box must stay inside a trigger box on every axis for the pair's last contacts
// to stand: further than anything moves in a few steps, so the pair is looked at again well
// before it can part.
constexpr float kDeepInside = 0.5f;

// The one shape a collision object stands for and where it lies: its own, or the lone
// child of its compound.
bool LoneShape(const btCollisionObject& o, const btCollisionShape*& shape, btTransform& at) {
  shape = o.getCollisionShape();
  at = o.getWorldTransform();
  if (!shape->isCompound()) return true;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  if (compound->getNumChildShapes() != 1) return false;
  at = at * compound->getChildTransform(0);
  shape = compound->getChildShape(0);
  return true;
}

// A box's world bounds when it lies along the world axes: each basis entry 0 or +-1 but
// for rounding (a half turn about y is not exact in floats), so the bounds are the box's to
// a hair.
bool AlignedBounds(const btCollisionShape& shape, const btTransform& at, btVector3& lo, btVector3& hi) {
  constexpr float kRounding = 1e-5f;
  if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btMatrix3x3& b = at.getBasis();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (const float e = std::abs(b[i][j]); e > kRounding && e < 1.0f - kRounding) return false;
  const btVector3 extent = b.absolute() * static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
  lo = at.getOrigin() - extent;
  hi = at.getOrigin() + extent;
  return true;
}

btManifoldArray& ManifoldsOf(const btBroadphasePair& pair) {
  static thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  return manifolds;
}

// A box resting deep in a trigger box, where neither is simulated, keeps touching whatever
// Bullet's box test says to the last detail, and nothing but the touch is read from such a
// pair (no push, no contact points go out, the solver never sees it): its contacts of the
// last step stand, and its manifolds stay as they are. A soldier sitting in a trench volume
// is the common case, and the box test is dear.
bool DeepInTrigger(const btBroadphasePair& pair) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!pair.m_algorithm || (a->hasContactResponse() && b->hasContactResponse())) return false;
  if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return false;
  const btCollisionShape *shapeA, *shapeB;
  btTransform atA, atB;
  btVector3 loA, hiA, loB, hiB;
  if (!LoneShape(*a, shapeA, atA) || !LoneShape(*b, shapeB, atB)) return false;
  if (!AlignedBounds(*shapeA, atA, loA, hiA) || !AlignedBounds(*shapeB, atB, loB, hiB)) return false;
  for (int i = 0; i < 3; ++i)
    if (std::min(hiA[i] - loB[i], hiB[i] - loA[i]) < kDeepInside) return false;
  // Only when the last look found them overlapping.
  const btManifoldArray& manifolds = ManifoldsOf(pair);
  for (int i = 0; i < manifolds.size(); ++i)
    for (int j = 0; j < manifolds[i]->getNumContacts(); ++j)
      if (manifolds[i]->getContactPoint(j).getDistance() <= 0.0f) return true;
  return false;
}

// Two convex shapes (or compounds of one) whose bounds lie further apart than a manifold
// keeps contacts, with nothing kept: Bullet's test would find nothing and change nothing,
// so it is not run. "Nothing" is exact: a plain pair's one manifold is there and empty, a
// compound pair has made no manifold at all (making or dropping one moves the others in
// the solver's order, and with it the results). Most such pairs are the parts of one fallen
// soldier drifting apart.
bool ApartWithNothingKept(const btBroadphasePair& pair) {
  if (!pair.m_algorithm) return false;
  const btBroadphaseProxy& pa = *pair.m_pProxy0;
  const btBroadphaseProxy& pb = *pair.m_pProxy1;
  const auto* a = static_cast<const btCollisionObject*>(pa.m_clientObject)->getCollisionShape();
  const auto* b = static_cast<const btCollisionObject*>(pb.m_clientObject)->getCollisionShape();
  auto loneConvex = [](const btCollisionShape* s) {
    if (s->isCompound()) {
      const auto* c = static_cast<const btCompoundShape*>(s);
      return c->getNumChildShapes() == 1 && c->getChildShape(0)->isConvex();
    }
    return s->isConvex();
  };
  if (!loneConvex(a) || !loneConvex(b)) return false;
  const bool compound = a->isCompound() || b->isCompound();
  const btManifoldArray& manifolds = ManifoldsOf(pair);
  if (compound ? manifolds.size() != 0 : manifolds.size() != 1 || manifolds[0]->getNumContacts() != 0) return false;
  // The bounds Bullet refreshed this step hold the shapes' own bounds grown by its contact
  // threshold on every side. A compound pair makes a child's manifold once the children's
  // bounds touch; a plain one keeps points out to its manifold's reach.
  const btScalar reach = (compound ? 0.0f : manifolds[0]->getContactBreakingThreshold()) + btScalar(1e-4) -
                         2.0f * gContactBreakingThreshold;
  for (int i = 0; i < 3; ++i)
    if (pb.m_aabbMin[i] - pa.m_aabbMax[i] > reach || pa.m_aabbMin[i] - pb.m_aabbMax[i] > reach) return true;
  return false;
}

}  // namespace

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
  if (DeepInTrigger(pair) || ApartWithNothingKept(pair)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PhysicsWorld::Impl::Message PhysicsWorld::Impl::MakeMessage(Phase phase, const Pair& p) const {
  Message m;
  m.phase = phase;
  m.trigger = p.trigger;
  const ColliderRec& a = colliders[p.slotA];
  const ColliderRec& b = colliders[p.slotB];
  m.a = a.collider;
  m.b = b.collider;
  if (a.body >= 0) {
    m.bodyA = bodies[a.body].rb;
    m.bodyObjA = &bodies[a.body].rb->gameObject();
    if (const btRigidBody* body = bodies[a.body].body.get())
      m.velA = bodies[a.body].simulated ? FromBt(hot[a.body].stepVelocity) : FromBt(body->getLinearVelocity());
  }
  if (b.body >= 0) {
    m.bodyB = bodies[b.body].rb;
    m.bodyObjB = &bodies[b.body].rb->gameObject();
    if (const btRigidBody* body = bodies[b.body].body.get())
      m.velB = bodies[b.body].simulated ? FromBt(hot[b.body].stepVelocity) : FromBt(body->getLinearVelocity());
  }
  return m;
}

void PhysicsWorld::Impl::CollectContacts(std::vector<Message>& out) {
  // Kept from step to step: no allocation once the battle has warmed up.
  static thread_local std::vector<Touch> touches;
  touches.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // A manifold's points mostly share their colliders: they are looked up once per run.
    int index0 = -2, index1 = -2, s0 = -1, s1 = -1;
    bool counts = false, trigger = false, reported = false;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > contactOffset) continue;
      if (pt.m_index0 != index0 || pt.m_index1 != index1) {
        index0 = pt.m_index0, index1 = pt.m_index1;
        reported = false;
        s0 = ChildSlot(o0, index0), s1 = ChildSlot(o1, index1);
        counts = s0 >= 0 && s1 >= 0 && s0 != s1;
        if (counts) {
          const ColliderRec& r0 = colliders[s0];
          const ColliderRec& r1 = colliders[s1];
          trigger = r0.trigger || r1.trigger;
          counts = !((r0.body < 0 && r1.body < 0) || r0.body == r1.body) &&
                   (trigger || Simulated(r0.body) || Simulated(r1.body)) &&
                   (Physics::LayerCollisionMask(r0.layer) & GroupOf(r1.layer));
        }
      }
      // A trigger's touch is the same however many points show it.
      if (!counts || (trigger && reported)) continue;
      reported = true;
      const ColliderRec& r0 = colliders[s0];
      const ColliderRec& r1 = colliders[s1];
      Touch& t = touches.emplace_back();
      t.order = static_cast<uint32_t>(touches.size());
      t.trigger = trigger;
      const bool flip = r1.seq < r0.seq;
      t.seqA = flip ? r1.seq : r0.seq, t.seqB = flip ? r0.seq : r1.seq;
      t.slotA = flip ? s1 : s0, t.slotB = flip ? s0 : s1;
      if (trigger) continue;  // a trigger's message carries no points and no push
      t.contact.point = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
      t.contact.separation = pt.getDistance();
      Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 toward body 0
      Vector3 impulse = normal * pt.getAppliedImpulse();
      t.contact.normal = flip ? -normal : normal;
      t.impulseOnA = flip ? -impulse : impulse;
    }
  }
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    if (x.seqA != y.seqA) return x.seqA < y.seqA;
    return x.seqB != y.seqB ? x.seqB < y.seqB : x.order < y.order;
  });

  std::vector<Pair> now;
  std::vector<Message> current;  // enter or stay, one per pair of `now`
  for (size_t i = 0; i < touches.size();) {
    size_t j = i;
    Pair p{touches[i].seqA, touches[i].seqB, touches[i].slotA, touches[i].slotB, touches[i].trigger};
    bool known = std::binary_search(pairs.begin(), pairs.end(), p);
    Message m = MakeMessage(known ? Phase::Stay : Phase::Enter, p);
    for (; j < touches.size() && touches[j].seqA == p.seqA && touches[j].seqB == p.seqB; ++j) {
      m.impulseOnA += touches[j].impulseOnA;
      if (!p.trigger) m.contacts.push_back(touches[j].contact);
    }
    now.push_back(p);
    current.push_back(std::move(m));
    i = j;
  }

  // Merge the old and new pair lists so every message goes out in pair order.
  size_t a = 0, b = 0;
  while (a < pairs.size() || b < now.size()) {
    if (b == now.size() || (a < pairs.size() && pairs[a] < now[b])) {
      out.push_back(MakeMessage(Phase::Exit, pairs[a++]));
    } else {
      if (a < pairs.size() && !(now[b] < pairs[a])) ++a;
      out.push_back(std::move(current[b++]));
    }
  }
  pairs = std::move(now);
}

void PhysicsWorld::Impl::EndPairsOf(int slot, std::vector<Message>& out) {
  for (const Pair& p : pairs)
    if (p.slotA == slot || p.slotB == slot) out.push_back(MakeMessage(Phase::Exit, p));
  std::erase_if(pairs, [slot](const Pair& p) { return p.slotA == slot || p.slotB == slot; });
}

void PhysicsWorld::Impl::Deliver(std::vector<Message>& messages) {
  ++delivering;
  for (const Message& m : messages) {
    DeliverSide(m, true);
    DeliverSide(m, false);
  }
  --delivering;
}

namespace {

Component::PhysicsMessage Handler(const PhysicsWorld::Impl::Message& m) {
  using Phase = PhysicsWorld::Impl::Phase;
  if (m.trigger)
    return m.phase == Phase::Enter ? Component::kTriggerEnter
           : m.phase == Phase::Stay ? Component::kTriggerStay
                                    : Component::kTriggerExit;
  return m.phase == Phase::Enter ? Component::kCollisionEnter
         : m.phase == Phase::Stay ? Component::kCollisionStay
                                  : Component::kCollisionExit;
}

}  // namespace

void PhysicsWorld::Impl::DeliverSide(const Message& m, bool sideA) {
  const Ref<Collider>& selfRef = sideA ? m.a : m.b;
  const Ref<Collider>& otherRef = sideA ? m.b : m.a;
  Collider* self = selfRef.get();
  if (!self) return;
  Ref<GameObject> receivers[2] = {Ref<GameObject>(&self->gameObject()), sideA ? m.bodyObjA : m.bodyObjB};
  if (receivers[1].get() == receivers[0].get()) receivers[1] = nullptr;

  Collision collision;
  if (!m.trigger) {
    collision.relativeVelocity = sideA ? m.velB - m.velA : m.velA - m.velB;
    collision.impulse = sideA ? m.impulseOnA : -m.impulseOnA;
    collision.contacts = m.contacts;
    if (!sideA)
      for (ContactPoint& c : collision.contacts) c.normal = -c.normal;
  }

  const Component::PhysicsMessage kind = Handler(m);
  for (const Ref<GameObject>& receiver : receivers) {
    // Receivers may disable, deactivate or destroy anything: look again after each call (a
    // component without a handler for the message changes nothing).
    Collider* other = nullptr;
    GameObject* go = nullptr;
    enum class Look { Go, NextReceiver, Stop };
    auto look = [&] {
      self = selfRef.get();
      other = otherRef.get();
      go = receiver.get();
      if (!self || !other || !go || !go->activeInHierarchy()) return Look::NextReceiver;
      if (m.phase != Phase::Exit && (self->slot_ < 0 || other->slot_ < 0)) return Look::Stop;
      return Look::Go;
    };
    Look state = look();
    if (state == Look::Stop) return;
    for (size_t i = 0; state == Look::Go && i < go->components().size(); ++i) {
      Component& c = *go->components()[i];
      if (!c.handlesPhysics(kind)) continue;
      if (m.trigger) {
        switch (m.phase) {
          case Phase::Enter: c.OnTriggerEnter(*other); break;
          case Phase::Stay: c.OnTriggerStay(*other); break;
          case Phase::Exit: c.OnTriggerExit(*other); break;
        }
      } else {
        collision.collider = other;
        collision.rigidbody = (sideA ? m.bodyB : m.bodyA).get();
        collision.gameObject = &other->gameObject();
        for (ContactPoint& cp : collision.contacts) {
          cp.thisCollider = self;
          cp.otherCollider = other;
        }
        switch (m.phase) {
          case Phase::Enter: c.OnCollisionEnter(collision); break;
          case Phase::Stay: c.OnCollisionStay(collision); break;
          case Phase::Exit: c.OnCollisionExit(collision); break;
        }
      }
      state = look();
      if (state == Look::Stop) return;
    }
  }
}

}  // namespace engine
