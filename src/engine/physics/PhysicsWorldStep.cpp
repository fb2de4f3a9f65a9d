// The Bullet step as the game's physics runs it: Bullet's per-object passes kept to the
// objects they can change, each shortcut giving exactly what the full pass would.
#include <cassert>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::EnsureRoles() {
  if (!rolesDirty) return;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  aabbRole.resize(objects.size());
  simulatedAt.clear();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    aabbRole[i] = KeptApart(o) ? o->getUserIndex() : -1;
    if (!o->isStaticOrKinematicObject()) simulatedAt.push_back(i);
  }
  rolesDirty = false;
}

void PhysicsWorld::Impl::World::updateAabbs() {
  impl.EnsureRoles();
  const std::vector<int>& roles = impl.aabbRole;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    const int body = roles[i];
    if (body >= 0 && impl.bodyFresh[body]) continue;
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    if (body >= 0) {
      impl.bodyFresh[body] = true;
    } else if (o->getUserIndex2() == kColliderHost) {
      ColliderRec& r = impl.colliders[o->getUserIndex()];
      if (r.boundsFresh && impl.broadphase.Restage(o->getBroadphaseHandle())) continue;
      r.boundsFresh = true;
    }
    updateSingleAabb(o);
  }
}

void PhysicsWorld::Impl::World::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  // Kinematic bodies never sleep here (DISABLE_DEACTIVATION) and take no force: every pass
  // Bullet makes over its moving bodies leaves them as they are.
  if (body->isKinematicObject() && m_nonStaticRigidBodies.size() > 0 &&
      m_nonStaticRigidBodies[m_nonStaticRigidBodies.size() - 1] == body)
    m_nonStaticRigidBodies.pop_back();
}

void PhysicsWorld::Impl::SaveKinematicStates(btScalar dt) {
  if (dt != savedStep) {
    // A still body's velocity is its pose's change over the step: all are worked out anew.
    savedStep = dt;
    for (int b = 0; b < static_cast<int>(bodies.size()); ++b)
      if (bodies[b].body && !bodies[b].simulated) MarkMoved(b);
  }
  // The velocity at the start of this step, as the contact messages report it: one that stood
  // still through the last step now has what that step gave it, the others keep theirs.
  for (int b : settled)
    if (BodyHot& h = hot[b]; h.body && !h.simulated) h.stepVelocity = h.body->getLinearVelocity();
  settled.clear();
  size_t keep = 0;
  for (int b : saving) {
    BodyHot& h = hot[b];
    if (!h.body || h.simulated) {
      h.saving = false;
      continue;
    }
    btRigidBody& body = *h.body;
    h.stepVelocity = body.getLinearVelocity();
    // Bullet's velocity from the pose it had at the last step to this one; once it has been
    // worked out from two equal poses, the same two give the same again. Bullet passes over
    // a sleeping one, which ours never are: built never to sleep, and nothing forces one to.
    assert(body.getActivationState() == DISABLE_DEACTIVATION);
    const bool still = body.getWorldTransform() == body.getInterpolationWorldTransform();
    body.saveKinematicState(dt);
    if (still) {
      h.saving = false;
      settled.push_back(b);
    } else
      saving[keep++] = b;
  }
  saving.resize(keep);
}

// Bullet numbers the simulated objects in its world's order for the union of touching ones,
// and stamps every object before and after. A static or kinematic object only ever gets the
// same stamps (no island, hit fraction 1) and no solver link worth keeping between steps (the
// solver links it afresh whenever its link is negative, which both values are), so only the
// simulated ones are stamped.
void PhysicsWorld::Impl::Islands::updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) {
  impl.EnsureRoles();
  const btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
  int index = 0;
  for (int i : impl.simulatedAt) {
    btCollisionObject* o = objects[i];
    o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1.0f);
  }
  initUnionFind(index);
  findUnions(dispatcher, colWorld);
}

void PhysicsWorld::Impl::Islands::storeIslandActivationState(btCollisionWorld* colWorld) {
  const btCollisionObjectArray& objects = colWorld->getCollisionObjectArray();
  btUnionFind& islands = getUnionFind();
  int index = 0;
  for (int i : impl.simulatedAt) {
    btCollisionObject* o = objects[i];
    o->setIslandTag(islands.find(index));
    islands.getElement(index).m_sz = i;
    o->setCompanionId(-1);
    ++index;
  }
}

}  // namespace engine
