/*
 * Static entry points that pass box, sphere and ray queries to the PhysicsWorld of the active
 * scene, plus a layer-pair table shared by all scenes. Queries get their world through world(),
 * which remembers the last scene's answer, and return an empty result when no scene is active.
 * Changes to the table are announced to the active scene's world, if it has one.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Bit b of masks_[a] set means layers a and b are not ignored; at the start no pair is.
uint32_t Physics::masks_[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
};
Vector3 Physics::gravity_{0.0f, -9.81f, 0.0f};
bool Physics::queriesHitTriggers_ = true;

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  // An unchanged pair returns here, so the world is not told of a change for nothing.
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  if (ignore) {
    // Both rows change together to keep the table symmetric: ignoring 3 and 5 clears bit 5 of
    // masks_[3] and bit 3 of masks_[5].
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  } else {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  }
  if (Scene* s = SceneManager::activeScene())
    if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->LayerMatrixChanged();
}

// One row is enough, since writers keep both alike. Layers wrap at 32, so 35 reads as 3.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return (masks_[a & 31] & (1u << (b & 31))) == 0; }

void Physics::ResetLayerCollisions() {
  std::fill(std::begin(masks_), std::end(masks_), ~0u);
  if (Scene* s = SceneManager::activeScene())
    if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->LayerMatrixChanged();
}

const Scene* Physics::cachedScene_ = nullptr;
PhysicsWorld* Physics::cachedWorld_ = nullptr;

PhysicsWorld* Physics::world() {
  Scene* s = SceneManager::activeScene();
  if (!s) return nullptr;
  // The cache holds only while the active scene's pointer stays the same.
  if (s == cachedScene_ && cachedWorld_) return cachedWorld_;
  cachedScene_ = s;
  cachedWorld_ = &s->System<PhysicsWorld>();
  return cachedWorld_;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask) {
  std::vector<Collider*> out;
  OverlapBox(center, halfExtents, rotation, layerMask, out);
  return out;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                        std::vector<Collider*>& results) {
  // Cleared before the world lookup, so old hits don't survive when there is no scene.
  results.clear();
  PhysicsWorld* w = world();
  return w ? w->OverlapBox(center, halfExtents, rotation, layerMask, results) : 0;
}

int Physics::OverlapBox(const OrientedBox& box, int layerMask, std::vector<Collider*>& results) {
  results.clear();
  PhysicsWorld* w = world();
  return w ? w->OverlapBox(box, layerMask, results) : 0;
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask) {
  // Returning true for any collider handed over makes one hit enough.
  return OverlapBoxAny(center, halfExtents, rotation, layerMask, [](Collider&) { return true; });
}

bool Physics::CheckBox(const BoxQuery& box, int layerMask, PhysicsWorld::QueryHint& hint) {
  PhysicsWorld* w = world();
  return w && w->CheckBox(box, layerMask, hint);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
  PhysicsWorld* w = world();
  return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  PhysicsWorld* w = world();
  return w ? w->Raycast(ray, maxDistance, layerMask) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  PhysicsWorld* w = world();
  return w ? w->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

void Physics::SyncTransforms() {
  if (Scene* s = SceneManager::activeScene())
    if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->SyncTransforms();
}

}  // namespace engine
