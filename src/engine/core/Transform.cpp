/*
 * Stores only local values in a tree of transforms: world reads climb the parent chain, and world
 * writes are first converted into the parent's space. A change of pose or parent ends in Touch,
 * which puts the next stamp in the transform's cell of one shared table. Cells are taken on
 * construction, handed back on destruction and reused. Reparenting must keep the parent's child
 * list, the parent pointer and the parent's cell number in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct StampTable {
  std::vector<Transform::StampCell> cells;
  std::vector<uint32_t> free;  // cells handed back, the last one first out
};
// Never freed: a transform may go during static destruction.
StampTable& Table() {
  static auto* table = new StampTable();
  return *table;
}
}  // namespace

uint32_t Transform::TakeStampCell() {
  StampTable& t = Table();
  uint32_t cell;
  if (!t.free.empty()) {
    cell = t.free.back();
    t.free.pop_back();
  } else {
    cell = static_cast<uint32_t>(t.cells.size());
    t.cells.emplace_back();
    // Growing may move the cells, so the raw pointer used by the inline readers is taken again
    // here. Reusing a freed cell never moves them.
    stampTable_ = t.cells.data();
  }
  // A reused cell gets a fresh stamp too, so a cache that remembered the last holder's stamp sees
  // a change.
  stampTable_[cell] = StampCell{++lastStamp_, kNoCell};
  return cell;
}

Transform::~Transform() { Table().free.push_back(cell_); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
  LinkParentCell();
  Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!newParent || !newParent->IsChildOf(*this));
  if (newParent && newParent->IsChildOf(*this)) return;
  // Read before the links change, because these values are worked out from the old parent chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  gameObject_->ReparentInScene(parent_, newParent);
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  LinkParentCell();
  Touch();
  if (worldPositionStays) {
    SetPositionAndRotation(wp, wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // Takes out the new parent's scale per axis: world scale 2 under a parent of 4 gives a local
    // 0.5. A parent axis of 0 gives 0 rather than a division by zero.
    localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    Touch();
  }
  gameObject_->OnParentActivityChanged();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
  // The parent's rotation is taken off on the left, matching parent * local in rotation().
  // Normalizing keeps rounding errors from building up.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint in reverse order: the outermost parent first, then position, rotation
  // and scale. With position 1, scale 2 and no rotation, x = 3 maps to 7 and comes back as (7 - 1)
  // / 2. An axis scaled by 0 gives 0.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = glm::inverse(localRotation_) * (p - localPosition_);
  return Vector3(localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
                 localScale_.z != 0 ? p.z / localScale_.z : 0);
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
  setPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
  Quaternion r = Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left of the world
  // rotation about the world's.
  if (relativeToSelf)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(LookRotation(dir, worldUp));
}

}  // namespace engine
