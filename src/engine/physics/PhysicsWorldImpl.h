#pragma once
// The inside of PhysicsWorld, shared by its source files only (it pulls in Bullet).
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SplitBroadphase.h"

namespace engine {

class GameObject;

// Bullet collision objects carry which record they stand for.
enum HostKind : int { kBodyHost = 1, kColliderHost = 2 };

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s);
  ~Impl();

  struct ColliderRec {
    Collider* collider = nullptr;  // null while the slot is free
    uint32_t seq = 0;
    int body = -1;  // the body it moves with, -1 when static
    bool trigger = false;
    int layer = 0;
    // Bullet: the child shape, built from `built`; inside the body's compound when a solid
    // collider of a body, else in a collision object of its own.
    std::unique_ptr<btCollisionShape> shape;
    WorldShape built;
    bool shapeDirty = true;
    std::unique_ptr<btCompoundShape> ownCompound;
    std::unique_ptr<btCollisionObject> own;
    bool ownDirty = false;
    btTransform ownPose;
    bool boundsFresh = false;  // Bullet's bounds for `own` match its pose
    uint64_t seenStamp = 0;  // the transform's world change stamp when its pose was last read
  };
  struct BodyRec {
    Rigidbody* rb = nullptr;
    uint32_t seq = 0;
    std::vector<int> children;  // solid collider slots, by seq
    std::vector<int> triggers;  // trigger collider slots moving with it
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body with no solid collider
    std::unique_ptr<btRigidBody> body;
    bool dirty = true;
    bool simulated = false;  // as built
    int depth = 0;
    Vector3 lastPos{0.0f};
    Quaternion lastRot{1, 0, 0, 0};
  };
  // What every step reads or writes of a body, per slot, packed apart from the rest.
  struct BodyHot {
    btRigidBody* body = nullptr;  // as `BodyRec::body`
    uint64_t seen = 0;  // the greatest world change stamp of it and its parts when last read
    btVector3 stepVelocity{0, 0, 0};  // at the start of the last step
    bool simulated = false;           // as `BodyRec::simulated`
    bool saving = false;              // kinematic: in `saving`
    bool partsMove = false;           // a solid collider off its object or its centre
  };
  // What the queries read first, per collider slot (the grid keeps a copy in its cells);
  // the shape itself is in `shapes`. The grid's order is the collider's creation number,
  // its flag the trigger flag, its kind which quick test applies with an aligned query box,
  // its reach an aligned box's half extents or an upright capsule's radius and core half length.
  using QueryEntry = ColliderGrid::Entry;
  enum Quick : uint8_t { kNoQuick, kAlignedBox, kUprightCapsule };
  // When a slot's entry was last taken from its collider.
  // Small, as every slot's is read every frame.
  struct Snapshot {
    uint64_t stamp = 0;                 // the transform's world change stamp then
    const GameObject* owner = nullptr;  // the collider's object, once taken
    uint32_t cell = 0;                  // its transform's stamp cell, once taken
    uint8_t layer = 0;
    bool indexed = false;  // in the grid
    bool dirty = true;     // shape, trigger flag or binding changed since
  };
  // The world rotation and scale a slot's shape was last made with, and the collider's shape
  // version: while they hold, a move changes only the shape's centre.
  struct Basis {
    bool valid = false;
    uint32_t version = 0;
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1.0f};
    Vector3 extent{0.0f};  // of the shape's bounds
    Vector3 center{0.0f};  // the collider's
    bool sizeKept = false;  // the shape's size was that of Bullet's, which is not built again since
  };
  struct Pair {
    uint32_t seqA, seqB;  // seqA < seqB
    int slotA, slotB;
    bool trigger;
    bool operator<(const Pair& o) const { return seqA != o.seqA ? seqA < o.seqA : seqB < o.seqB; }
  };
  enum class Phase { Enter, Stay, Exit };
  struct Message {
    Phase phase;
    bool trigger;
    Ref<Collider> a, b;
    Ref<GameObject> bodyObjA, bodyObjB;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 velA{0.0f}, velB{0.0f};
    Vector3 impulseOnA{0.0f};
    std::vector<ContactPoint> contacts;  // as seen from a
  };

  // Registration and binding (PhysicsWorld.cpp)
  int ResolveBody(const Collider& c) const;
  void Bind(int slot);
  void Unbind(int slot);
  void RebindSubtree(GameObject& root);
  void MarkDirty() { anyDirty = true; indexValid = false; watchDirty = true; }
  void MarkEntry(int slot) {
    if (slot >= static_cast<int>(snaps.size())) snaps.resize(slot + 1);
    snaps[slot].dirty = true;
    indexValid = false;
  }

  // Bullet objects (PhysicsWorldBullet.cpp)
  void Prepare(bool forStep);
  void BuildShape(int slot);
  void BuildBody(int b);
  void BuildOwn(int slot);
  void RemoveOwnFromWorld(ColliderRec& r);
  void RemoveBodyFromWorld(BodyRec& b);
  void SyncPoses(bool forStep);
  void WriteBack();
  void EnsureBody(int b);
  void MarkMoved(int b) {
    if (hot[b].saving) return;
    hot[b].saving = true;
    saving.push_back(b);
  }
  void SaveKinematicStates(btScalar dt);
  void BuildWatches();
  uint32_t GroupOf(int layer) const { return 1u << (layer & 31); }
  int ChildSlot(const btCollisionObject* o, int child) const;
  bool Simulated(int body) const { return body >= 0 && bodies[body].simulated; }

  // Contacts (PhysicsWorldContacts.cpp)
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void CollectContacts(std::vector<Message>& out);
  void EndPairsOf(int slot, std::vector<Message>& out);
  Message MakeMessage(Phase phase, const Pair& p) const;
  void Deliver(std::vector<Message>& messages);
  void DeliverSide(const Message& m, bool sideA);

  // Queries (PhysicsWorldQueries.cpp)
  void EnsureIndex();
  void TakeEntry(int slot, const Transform& t);

  Scene& scene;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Kinematic bodies never pair with each other (nothing simulated would push or report),
  // so Bullet never looks for such pairs.
  static bool KeptApart(const btCollisionObject* o) {
    return o->getUserIndex2() == kBodyHost && o->isKinematicObject();
  }
  SplitBroadphase broadphase{&KeptApart};
  btSequentialImpulseConstraintSolver solver;
  // Bullet's islands of touching simulated objects, stamped on the simulated objects only
  // (PhysicsWorldStep.cpp).
  struct Islands : btSimulationIslandManager {
    explicit Islands(Impl& w) : impl(w) {}
    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* colWorld) override;
    Impl& impl;
  };
  Islands islands{*this};
  // Bullet refreshes every awake object's bounds at the start of a step. Those the pose sync
  // refreshed already (for the frame's queries, or a static collider when it moved) and that
  // have not moved since are not worked out again: a kinematic body, kept apart in the
  // broadphase, is left out, where the same bounds change nothing; any other object only
  // has its place in the broadphase's stages renewed, all that the same bounds would do.
  //
  // Bullet walks its list of moving bodies many times a step (gravity, motion, activation,
  // forces) and does nothing there for a kinematic body that never sleeps, which ours are: that
  // list holds the simulated bodies only. Kinematic bodies take their velocity from their last
  // pose at the start of a step; one that stood still through the last of those gets the same
  // velocity again, so only those moved since (`saving`) are looked at.
  struct World : btDiscreteDynamicsWorld {
    World(Impl& w)
        : btDiscreteDynamicsWorld(&w.dispatcher, &w.broadphase, &w.solver, &w.config), impl(w) {
      // Bullet's own goes as Bullet would free it.
      m_islandManager->~btSimulationIslandManager();
      btAlignedFree(m_islandManager);
      m_islandManager = &w.islands;
      m_ownsIslandManager = false;
    }
    void updateAabbs() override;
    void saveKinematicState(btScalar dt) override { impl.SaveKinematicStates(dt); }
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
      btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
      impl.rolesDirty = true;
    }
    void removeCollisionObject(btCollisionObject* o) override {
      btDiscreteDynamicsWorld::removeCollisionObject(o);
      impl.rolesDirty = true;
    }
    void removeRigidBody(btRigidBody* body) override {
      btDiscreteDynamicsWorld::removeRigidBody(body);
      impl.rolesDirty = true;
    }
    Impl& impl;
  };
  World world{*this};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<ColliderRec> colliders;
  std::vector<int> freeColliders, releasedColliders;  // released ones are reusable once out of the index
  std::vector<BodyRec> bodies;
  std::vector<int> freeBodies;
  std::vector<BodyHot> hot;  // per body slot
  // Per body slot, kinematic ones: Bullet's bounds match its pose. Apart, as the bounds
  // refresh reads every one each step.
  std::vector<uint8_t> bodyFresh;
  // Per object of Bullet's world, in its order: the body slot of a kinematic body, else -1;
  // the bounds refresh passes fresh ones over without reading the objects themselves.
  std::vector<int> aabbRole;
  std::vector<int> simulatedAt;  // where the simulated ones are in Bullet's world
  bool rolesDirty = true;
  void EnsureRoles();
  std::vector<int> bodyOrder;  // simulated write-back order: parents first
  std::vector<int> simOrder;   // the simulated ones of `bodyOrder`
  std::vector<int> saving;     // kinematic bodies whose velocity the next step may change
  std::vector<int> settled;    // kinematic bodies that left `saving` at the last step
  btScalar savedStep = 0;      // the step length the still ones' velocities are for
  // What the pose sync reads of each body and collider object every frame, packed together
  // in the sync's order: the transforms whose change stamps say whether it moved.
  struct BodyWatch {
    const Transform* t;  // the body's
    uint64_t seen;       // as `BodyHot::seen`, read here in sequence
    int body;
    uint32_t firstExtra, extraCount;  // its solid colliders' transforms other than its own
    uint32_t firstPart, partCount;    // in `watchParts`, when its parts move
    uint32_t cell;                    // t's stamp cell
  };
  // A solid collider off its body's object or centre: what its place in the body's compound
  // is worked out from, and a copy of that place as the compound holds it, so a body that
  // moved with its parts in place reads nothing of the compound or the collider.
  struct PartWatch {
    const Transform* t;  // the collider's
    Vector3 center;
    int child;  // in the body's compound
    Vector3 origin;
    Quaternion rotation;  // of the compound's child transform, as Bullet gives it back
  };
  struct OwnWatch {
    const Transform* t;
    uint64_t seen;  // as `ColliderRec::seenStamp`
    int slot;
    uint32_t cell;  // t's stamp cell
  };
  std::vector<BodyWatch> bodyWatch;
  std::vector<uint32_t> watchExtra;  // the stamp cells of those transforms
  std::vector<PartWatch> watchParts;
  std::vector<OwnWatch> ownWatch;
  bool watchDirty = true;
  uint64_t seenLayerChanges = ~uint64_t{0};
  bool bodyOrderDirty = true;
  uint32_t nextSeq = 0;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // until the compounds that hold them are rebuilt
  bool anyDirty = false;
  int64_t syncedFrame = -1;
  Vector3 gravity{0.0f};

  ColliderGrid index;
  // Per slot, one cache line each: a look at the hinted collider reads nothing else. The
  // order is 0 (no collider's) while the slot is out of the index or its collider is gone.
  struct alignas(64) SlotEntry : QueryEntry {};
  std::vector<SlotEntry> entries;
  std::vector<WorldShape> shapes;
  std::vector<Collider*> queryColliders;  // per slot; null once removed
  std::vector<Snapshot> snaps;
  std::vector<Basis> bases;
  bool indexValid = false;
  bool indexReset = true;  // the grid starts over (new cell size)
  int64_t indexFrame = -1;
  uint64_t indexLayerChanges = ~uint64_t{0};  // the objects' layer change count at the last look
  float cellSize = 2.0f;
  int visiting = 0;

  std::vector<Pair> pairs;  // touching now, sorted
  float contactOffset = 0.01f;
  int delivering = 0;
};

}  // namespace engine
