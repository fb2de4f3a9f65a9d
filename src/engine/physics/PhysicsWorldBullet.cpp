// The Bullet side of PhysicsWorld: building collision objects and bodies from the
// components, keeping their poses in step with the transforms, writing simulated poses back.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
// Bullet takes w last and Quaternion takes it first, so the order differs on purpose.
btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Where a collider sits in the world (its centre, its object's rotation); scale is in the shape.
btTransform ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

bool Near(Vector3 a, Vector3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(1e-5f))); }
// q and -q are the same rotation, hence the absolute value. The limit allows a turn of roughly a
// thousandth of a radian.
bool Near(Quaternion a, Quaternion b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// Layers of two compound children: the collision matrix, per child.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  // BuildShape stores the layer as the shape's user index. For layers 3 and 5 this reads bit 5 of
  // layer 3's mask.
  return (Physics::LayerCollisionMask(a->getUserIndex()) >> (b->getUserIndex() & 31)) & 1u;
}

}  // namespace

// Which pairs Bullet should look at: the layer groups and masks, then the rules of the
// game's physics: a pair needs a body, a body never meets itself, and solid pairs need a
// simulated body (nothing would push and no message would go out).
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& w) : w_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both directions must agree: each side's group has to be in the other's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    int b0, b1;
    bool solid0, solid1;
    Describe(static_cast<const btCollisionObject*>(p0->m_clientObject), b0, solid0);
    Describe(static_cast<const btCollisionObject*>(p1->m_clientObject), b1, solid1);
    if (b0 < 0 && b1 < 0) return false;
    // Also keeps a body's own triggers from reporting its own solid parts.
    if (b0 == b1) return false;
    // A trigger is not solid, so a trigger against a kinematic body still passes.
    if (solid0 && solid1 && !w_.Simulated(b0) && !w_.Simulated(b1)) return false;
    return true;
  }

 private:
  // The user index is a body slot on a body host and a collider slot otherwise. A collider without
  // a body reports -1.
  void Describe(const btCollisionObject* o, int& body, bool& solid) const {
    if (o->getUserIndex2() == kBodyHost) {
      body = o->getUserIndex();
      solid = true;
    } else {
      const auto& r = w_.colliders[o->getUserIndex()];
      body = r.body;
      solid = !r.trigger;
    }
  }
  const PhysicsWorld::Impl& w_;
};

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
  filter = std::make_unique<PairFilter>(*this);
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  dispatcher.setNearCallback(&Impl::NearCallback);
  // Bullet then renews bounds during a step only for active objects. Poses set outside a step get
  // theirs from SyncPoses.
  world.setForceUpdateAllAabbs(false);
  gravity = Physics::gravity();
  world.setGravity(ToBt(gravity));
  // This hook and the sleep time below are Bullet globals, so they are shared by all worlds in the
  // process; each world sets the same values.
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  // A body lying still for half a second goes to sleep until something touches it; with
  // Bullet's own two seconds a fallen soldier's parts would stay awake until removed.
  gDeactivationTime = 0.5f;
}

PhysicsWorld::Impl::~Impl() {
  // Emptied in the order Bullet removes cheapest: the pair cache from its end first (so no
  // removal below searches it), bodies from the front of the moving-body list, then
  // everything else from the end.
  btOverlappingPairCache* cache = world.getPairCache();
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  while (pairs.size() > 0) {
    btBroadphasePair& p = pairs[pairs.size() - 1];
    cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &dispatcher);
  }
  btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
  while (moving.size() > 0) world.removeRigidBody(moving[0]);
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  while (objects.size() > 0) world.removeCollisionObject(objects[objects.size() - 1]);
}

// Turns a Bullet object and child index into a collider slot. It relies on the compound's children
// matching the body's list, as BuildBody leaves them. An index out of range or a removed collider
// gives -1; an object of its own has one child, so the index is ignored.
int PhysicsWorld::Impl::ChildSlot(const btCollisionObject* o, int child) const {
  int slot = -1;
  if (o->getUserIndex2() == kBodyHost) {
    const auto& ch = bodies[o->getUserIndex()].children;
    if (child >= 0 && child < static_cast<int>(ch.size())) slot = ch[child];
  } else if (o->getUserIndex2() == kColliderHost) {
    slot = o->getUserIndex();
  }
  return slot >= 0 && colliders[slot].collider ? slot : -1;
}

void PhysicsWorld::Impl::RemoveOwnFromWorld(ColliderRec& r) {
  // The broadphase handle is null outside the world, so removing twice, or before it was added,
  // does nothing.
  if (r.own && r.own->getBroadphaseHandle()) world.removeCollisionObject(r.own.get());
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRec& b) {
  if (b.body && b.body->getBroadphaseHandle()) world.removeRigidBody(b.body.get());
}

void PhysicsWorld::Impl::BuildShape(int slot) {
  ColliderRec& r = colliders[slot];
  WorldShape s = r.collider->worldShape();
  std::unique_ptr<btCollisionShape> shape;
  switch (s.kind) {
    case ShapeKind::Box: {
      // Flat boxes get a little thickness, so no half extent is zero.
      Vector3 h = glm::max(s.box.halfExtents, Vector3(1e-3f));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin shrinks with the thinnest side: a smallest half extent of 0.1 gives 0.02, while
      // 0.5 would give 0.1 and is capped at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      shape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-3f));
      break;
    case ShapeKind::Capsule: {
      // Bullet's capsule height is the distance between the two end sphere centres, and the
      // segment is half of that. A segment of length 0.5 with radius 0.3 gives height 1.0 and 1.6
      // from tip to tip.
      float r0 = std::max(s.radius, 1e-3f), h = 2.0f * glm::length(s.segment);
      if (s.axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r0, h);
      else if (s.axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r0, h);
      else
        shape = std::make_unique<btCapsuleShape>(r0, h);
      break;
    }
  }
  shape->setUserIndex(r.layer);
  // Compounds hold plain pointers to their child shapes, so the old one must outlive them; Prepare
  // frees it after the rebuilds.
  if (r.shape) retiredShapes.push_back(std::move(r.shape));
  r.shape = std::move(shape);
  r.built = s;
  if (slot < static_cast<int>(bases.size())) bases[slot].sizeKept = false;
  r.shapeDirty = false;
  // Whatever carries the shape must be rebuilt to point at the new one: the body's compound for a
  // solid part, otherwise the collider's own object.
  if (r.body >= 0 && !r.trigger)
    bodies[r.body].dirty = true;
  else
    r.ownDirty = true;
}

// Needs the collider's shape to be built already, which is why Prepare runs BuildShape first.
void PhysicsWorld::Impl::BuildOwn(int slot) {
  ColliderRec& r = colliders[slot];
  RemoveOwnFromWorld(r);
  r.own.reset();
  // A compound of one child gives a lone collider the same form as a body's parts, with the layer
  // stored on the child shape.
  r.ownCompound = std::make_unique<btCompoundShape>(true, 1);
  r.ownCompound->addChildShape(btTransform::getIdentity(), r.shape.get());
  r.own = std::make_unique<btCollisionObject>();
  r.own->setCollisionShape(r.ownCompound.get());
  r.ownPose = ColliderPose(*r.collider);
  r.own->setWorldTransform(r.ownPose);
  r.seenStamp = 0;
  // A collider here that has a body is a trigger riding along with it, so it counts as moving; one
  // without a body is static.
  int flags = r.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.own->setCollisionFlags(flags);
  if (r.body >= 0) r.own->setActivationState(DISABLE_DEACTIVATION);
  r.own->setUserIndex(slot);
  r.own->setUserIndex2(kColliderHost);
  world.addCollisionObject(r.own.get(), static_cast<int>(GroupOf(r.layer)),
                           static_cast<int>(Physics::LayerCollisionMask(r.layer)));
  r.boundsFresh = false;  // Bullet made them without the contact threshold
  r.ownDirty = false;
}

// Makes the Bullet body anew from the component and its solid colliders. Shape, mass, flags,
// constraints and layers are all read here, so a change to them takes effect by marking the body
// dirty.
void PhysicsWorld::Impl::BuildBody(int b) {
  BodyRec& br = bodies[b];
  Rigidbody& rb = *br.rb;
  btVector3 lin = ToBt(rb.velocity_), ang = ToBt(rb.angularVelocity_);
  btVector3 force(0, 0, 0), torque(0, 0, 0);
  if (br.body) {
    // Keep the motion through a rebuild, and let a body that stops being kinematic fly on;
    // forces added since the last step still act on the next (a fallen soldier's push comes
    // just before its parts' shapes are switched on).
    lin = br.body->getLinearVelocity();
    ang = br.body->getAngularVelocity();
    force = br.body->getTotalForce();
    torque = br.body->getTotalTorque();
    RemoveBodyFromWorld(br);
  }
  // BuildShape marks this body dirty again, so it has to run before the flag is cleared at the
  // end.
  for (int s : br.children)
    if (colliders[s].shapeDirty) BuildShape(s);
  const Transform& t = rb.transform();
  Vector3 pos = t.position();
  Quaternion rot = t.rotation();
  Quaternion inv = glm::inverse(rot);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(br.children.size()));
  uint32_t group = 0, mask = 0;
  for (int s : br.children) {
    const ColliderRec& r = colliders[s];
    btTransform pose = ColliderPose(*r.collider);
    // The child's pose in the body's own frame. With the body at x = 10 turned half round about Y
    // and the child at x = 12, the offset 2 becomes -2.
    Vector3 rel = inv * (FromBt(pose.getOrigin()) - pos);
    Quaternion relRot = inv * FromBt(pose.getRotation());
    compound->addChildShape(btTransform(ToBt(relRot), ToBt(rel)), r.shape.get());
    // Group and mask are unions over the children, so a pair passing the broadphase does not mean
    // that each pair of children may touch.
    group |= GroupOf(r.layer);
    mask |= Physics::LayerCollisionMask(r.layer);
  }
  btCollisionShape* shape = compound.get();
  if (br.children.empty()) {
    // Bullet needs a shape to work out inertia even when the body has no solid colliders. Group
    // and mask stay 0, so the pair filter turns down its pairs. The record owns it because the
    // body keeps only a pointer.
    if (!br.placeholder) br.placeholder = std::make_unique<btSphereShape>(0.05f);
    shape = br.placeholder.get();
  }
  bool sim = !rb.isKinematic_;
  // Bullet treats zero mass as immovable, so a simulated body gets at least a tiny one.
  float mass = sim ? std::max(rb.mass_, 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (sim) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = btTransform(ToBt(rot), ToBt(pos));
  info.m_friction = 0.6f;
  info.m_linearDamping = std::clamp(rb.drag_, 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(rb.angularDrag_, 0.0f, 1.0f);
  auto body = std::make_unique<btRigidBody>(info);
  if (!sim) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Kinematic bodies are moved by their transforms and must not fall asleep in between.
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  // Set before the body joins, because addRigidBody otherwise gives it the world's gravity.
  if (!rb.useGravity_) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  int c = rb.constraints_;
  // A factor of 0 blocks motion along that world axis: freezing only Y gives (1, 0, 1).
  body->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
  body->setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
  body->setUserIndex(b);
  body->setUserIndex2(kBodyHost);
  br.simulated = sim;  // the pair filter reads it while the body joins
  // hot repeats the flag and the pointer for the loops that run over many bodies, so both must
  // change together with the record.
  hot[b].simulated = sim;
  hot[b].body = body.get();
  br.compound = std::move(compound);
  br.body = std::move(body);
  world.addRigidBody(br.body.get(), static_cast<int>(group), static_cast<int>(mask));
  if (!rb.useGravity_) br.body->setGravity(btVector3(0, 0, 0));
  if (sim) {
    // The factors drop carried-over motion along axes that are now frozen.
    br.body->setLinearVelocity(lin * br.body->getLinearFactor());
    br.body->setAngularVelocity(ang * br.body->getAngularFactor());
    br.body->applyCentralForce(force);
    br.body->applyTorque(torque);
  }
  if (!sim) MarkMoved(b);  // a new body's velocity is zero, not what its first step gives it
  // SyncPoses compares against these to tell an outside move from a pose that WriteBack wrote.
  br.lastPos = pos;
  br.lastRot = rot;
  hot[b].seen = 0;
  bodyFresh[b] = false;  // Bullet made its bounds without the contact threshold
  br.depth = 0;
  // The depth sorts bodies so that parents come before their descendants in bodyOrder.
  for (const Transform* p = t.parent(); p; p = p->parent()) ++br.depth;
  br.dirty = false;
  bodyOrderDirty = true;
}

// Gives callers a current Bullet body between steps, without waiting for Prepare. It may replace
// the btRigidBody, so fetch the pointer after this call, not before.
void PhysicsWorld::Impl::EnsureBody(int b) {
  BodyRec& br = bodies[b];
  if (!br.body || br.dirty) {
    for (int s : br.children)
      if (colliders[s].shapeDirty) BuildShape(s);
    BuildBody(b);
  }
}

// Brings Bullet up to date with the components before a step or a query. The order matters:
// shapes, then the bodies and objects that use them, then the sorted lists, the watches built from
// those, and last the poses.
void PhysicsWorld::Impl::Prepare(bool forStep) {
  // A shared change counter, so colliders are scanned for new layers only when some object's layer
  // changed.
  if (GameObject::layerChanges() != seenLayerChanges) {
    seenLayerChanges = GameObject::layerChanges();
    for (auto& r : colliders) {
      if (!r.collider) continue;
      int layer = r.collider->gameObject().layer();
      if (layer != r.layer) {
        r.layer = layer;
        // The layer is stored on the shape, and rebuilding that also dirties its body or own
        // object, which then joins the world with the new group and mask.
        r.shapeDirty = true;
        anyDirty = true;
      }
    }
  }
  if (anyDirty) {
    for (int s = 0; s < static_cast<int>(colliders.size()); ++s)
      if (colliders[s].collider && colliders[s].shapeDirty) BuildShape(s);
    for (int b = 0; b < static_cast<int>(bodies.size()); ++b)
      if (bodies[b].rb && (bodies[b].dirty || !bodies[b].body)) BuildBody(b);
    for (int s = 0; s < static_cast<int>(colliders.size()); ++s) {
      ColliderRec& r = colliders[s];
      if (r.collider && (r.body < 0 || r.trigger) && (r.ownDirty || !r.own)) BuildOwn(s);
    }
    // Only now have the compounds that used the old shapes been replaced.
    retiredShapes.clear();
    anyDirty = false;
  }
  if (Physics::gravity() != gravity) {
    gravity = Physics::gravity();
    world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so they are given the new value here
    // and woken to fall with it.
    for (auto& b : bodies)
      if (b.body && b.simulated && b.rb->useGravity_) {
        b.body->setGravity(ToBt(gravity));
        b.body->activate(true);
      }
  }
  if (bodyOrderDirty) {
    bodyOrder.clear();
    for (int b = 0; b < static_cast<int>(bodies.size()); ++b)
      if (bodies[b].rb) bodyOrder.push_back(b);
    // Parents first, then by order of first enabling: a body at depth 0 comes before one at depth
    // 2 even if it was added later.
    std::sort(bodyOrder.begin(), bodyOrder.end(), [&](int x, int y) {
      return bodies[x].depth != bodies[y].depth ? bodies[x].depth < bodies[y].depth : bodies[x].seq < bodies[y].seq;
    });
    simOrder.clear();
    for (int b : bodyOrder)
      if (bodies[b].body && bodies[b].simulated) simOrder.push_back(b);
    bodyOrderDirty = false;
    watchDirty = true;
  }
  if (watchDirty) BuildWatches();
  SyncPoses(forStep);
}

// Flattens what SyncPoses must look at into plain arrays. Bodies share watchExtra and watchParts
// and own a range in each: if the first has 2 extra cells, the second's range starts at 2.
void PhysicsWorld::Impl::BuildWatches() {
  bodyWatch.clear();
  watchExtra.clear();
  watchParts.clear();
  for (int b : bodyOrder) {
    const BodyRec& br = bodies[b];
    if (!br.body) continue;
    BodyWatch w{&br.rb->transform(), hot[b].seen, b, static_cast<uint32_t>(watchExtra.size()), 0,
                static_cast<uint32_t>(watchParts.size()), 0, br.rb->transform().stampCell()};
    hot[b].partsMove = false;
    for (int i = 0; i < static_cast<int>(br.children.size()); ++i) {
      const Collider& c = *colliders[br.children[i]].collider;
      // Parts on other objects have change stamps of their own, so an animated part is noticed
      // even when the body's transform stays still.
      if (const Transform* t = &c.transform(); t != w.t) {
        watchExtra.push_back(t->stampCell());
        ++w.extraCount;
      }
      // A collider on the body's own object with a zero centre sits at the body's origin whatever
      // moves, so it needs no watching.
      if (&c.gameObject() != &br.rb->gameObject() || c.center() != Vector3(0.0f)) {
        hot[b].partsMove = true;
        // Starts from the pose the compound holds now, so the first sync updates only the parts
        // that differ.
        const btTransform& held = br.compound->getChildTransform(i);
        watchParts.push_back({&c.transform(), c.center(), i, FromBt(held.getOrigin()), FromBt(held.getRotation())});
        ++w.partCount;
      }
    }
    bodyWatch.push_back(w);
  }
  ownWatch.clear();
  for (int s = 0; s < static_cast<int>(colliders.size()); ++s)
    if (const ColliderRec& r = colliders[s]; r.collider && r.own)
      ownWatch.push_back({&r.collider->transform(), r.seenStamp, s, r.collider->transform().stampCell()});
  watchDirty = false;
}

// Carries transform changes into Bullet. Kinematic bodies follow their transforms, simulated ones
// are moved only if something other than the simulation moved them, and lone colliders follow
// theirs. Before a query, bounds are renewed at once for whatever moved.
void PhysicsWorld::Impl::SyncPoses(bool forStep) {
  for (BodyWatch& w : bodyWatch) {
    // Nothing of it moved since its pose was last read: Bullet has that pose already.
    uint64_t stamp = Transform::WorldChangeStampOf(w.cell);
    // The newest stamp among the body and its parts stands for the whole, so a change in one of
    // them is enough to go on.
    for (uint32_t i = w.firstExtra; i < w.firstExtra + w.extraCount; ++i)
      stamp = std::max(stamp, Transform::WorldChangeStampOf(watchExtra[i]));
    if (stamp == w.seen) continue;
    const Transform& t = *w.t;
    w.seen = stamp;
    const int b = w.body;
    BodyHot& h = hot[b];
    // Stored in hot as well, since BuildWatches reads it back when the list is made again.
    h.seen = stamp;
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    if (!h.simulated) {
      // Bullet takes the kinematic velocity from the last pose to this one.
      h.body->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
      bodyFresh[b] = false;
      MarkMoved(b);
      if (h.partsMove) {
        // Parts on child objects may move relative to the body (animation).
        btCompoundShape* compound = nullptr;
        Quaternion inv = glm::inverse(rot);
        for (uint32_t k = w.firstPart; k < w.firstPart + w.partCount; ++k) {
          PartWatch& p = watchParts[k];
          btTransform pose(ToBt(p.t->rotation()), ToBt(p.t->TransformPoint(p.center)));
          btTransform rel(ToBt(inv * FromBt(pose.getRotation())), ToBt(inv * (FromBt(pose.getOrigin()) - pos)));
          const Vector3 origin = FromBt(rel.getOrigin());
          const Quaternion rotation = FromBt(rel.getRotation());
          // The origin must match exactly and the rotation nearly, so tiny rounding differences in
          // rotation do not touch the compound.
          if (p.origin == origin && Near(p.rotation, rotation)) continue;
          compound = bodies[b].compound.get();
          // Passing false puts off the compound's bounds, which are then worked out once after the
          // loop.
          compound->updateChildTransform(p.child, rel, false);
          p.origin = origin;
          p.rotation = rotation;
        }
        if (compound) compound->recalculateLocalAabb();
      }
      // A query is about to use the bounds, so they are renewed now; before a step the fresh flag
      // stays false instead.
      if (!forStep) {
        world.updateSingleAabb(h.body);
        bodyFresh[b] = true;
      }
      continue;
    }
    BodyRec& br = bodies[b];
    // WriteBack also changes the transform's stamp, so a new stamp alone does not prove an outside
    // move; the pose has to differ from the last one known.
    if (!Near(pos, br.lastPos) || !Near(rot, br.lastRot)) {
      // Something moved a simulated body's transform: it goes there.
      btTransform tr(ToBt(rot), ToBt(pos));
      br.body->setWorldTransform(tr);
      br.body->setInterpolationWorldTransform(tr);
      // A body asleep at its old place must wake to react to the new one.
      br.body->activate(true);
      br.lastPos = pos;
      br.lastRot = rot;
      if (!forStep) world.updateSingleAabb(br.body.get());
    }
  }
  for (OwnWatch& w : ownWatch) {
    const uint64_t stamp = Transform::WorldChangeStampOf(w.cell);
    if (stamp == w.seen) continue;
    w.seen = stamp;
    ColliderRec& r = colliders[w.slot];
    r.seenStamp = stamp;
    btTransform pose = ColliderPose(*r.collider);
    if (pose == r.ownPose) continue;
    r.ownPose = pose;
    r.own->setWorldTransform(pose);
    // A collider without a body gets its bounds here even before a step; a trigger riding on a
    // body is marked stale instead.
    r.boundsFresh = r.body < 0 || !forStep;
    if (r.boundsFresh) world.updateSingleAabb(r.own.get());
  }
}

void PhysicsWorld::Impl::WriteBack() {
  // Parents come first in simOrder. Moving a parent carries its children along, so a child written
  // after it ends at its own simulated pose. Sleeping bodies have not moved and are skipped.
  for (int b : simOrder) {
    BodyRec& br = bodies[b];
    if (!br.body || !br.simulated || !br.body->isActive()) continue;
    const btTransform& tr = br.body->getWorldTransform();
    Transform& t = br.rb->transform();
    t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    // Read back from the transform, not from Bullet, so rounding on the way through the parent's
    // space does not look like an outside move later.
    br.lastPos = t.position();
    br.lastRot = t.rotation();
  }
}

// ---- body state ----

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
  if (rb.slot_ < 0) return rb.velocity_;
  const Impl::BodyRec& br = impl_->bodies[rb.slot_];
  // Before Bullet has a body, the answer is the velocity stored on the component, which BuildBody
  // will start from.
  return br.body ? FromBt(br.body->getLinearVelocity()) : rb.velocity_;
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
  if (rb.slot_ < 0) return rb.angularVelocity_;
  const Impl::BodyRec& br = impl_->bodies[rb.slot_];
  return br.body ? FromBt(br.body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vector3 v, Vector3 w) {
  // Stored even when the body is not registered, so it starts with this motion once it is built.
  rb.velocity_ = v;
  rb.angularVelocity_ = w;
  if (rb.slot_ < 0) return;
  impl_->EnsureBody(rb.slot_);
  btRigidBody& body = *impl_->bodies[rb.slot_].body;
  // A kinematic body keeps the value on the component only; its Bullet velocity comes from how its
  // transform moves.
  if (!impl_->bodies[rb.slot_].simulated) return;
  body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
  body.setAngularVelocity(ToBt(w) * body.getAngularFactor());
  body.activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, Vector3 f, ForceMode mode) {
  if (rb.slot_ < 0) return;
  impl_->EnsureBody(rb.slot_);
  if (!impl_->bodies[rb.slot_].simulated) return;
  btRigidBody& body = *impl_->bodies[rb.slot_].body;
  btVector3 v = ToBt(f);
  // With mass 4, a step of 0.02 and f = 10, the speed gained is 0.05 for Force, 0.2 for
  // Acceleration, 2.5 for Impulse and 10 for VelocityChange. The first two act over the next step,
  // the others at once.
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(v * rb.mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + v * body.getLinearFactor());
      break;
  }
  // Forces do not move a sleeping body, so it is woken.
  body.activate(true);
}

void PhysicsWorld::AddBodyTorque(Rigidbody& rb, Vector3 t, ForceMode mode) {
  if (rb.slot_ < 0) return;
  impl_->EnsureBody(rb.slot_);
  if (!impl_->bodies[rb.slot_].simulated) return;
  btRigidBody& body = *impl_->bodies[rb.slot_].body;
  btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(v);
      break;
    case ForceMode::Acceleration:
      // Multiplies by the inertia, so the angular acceleration is t whatever the shape: an inertia
      // of 2 and t = 3 give a torque of 6.
      body.applyTorque(body.getInvInertiaTensorWorld().inverse() * v);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
  if (rb.slot_ < 0) return false;
  const Impl::BodyRec& br = impl_->bodies[rb.slot_];
  // Only simulated bodies can count as asleep; a kinematic or unbuilt one gives false.
  return br.body && br.simulated && !br.body->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  Impl::BodyRec& br = impl_->bodies[rb.slot_];
  // A body not built yet needs nothing, since Bullet bodies start awake.
  if (br.body) br.body->activate(true);
}

}  // namespace engine
