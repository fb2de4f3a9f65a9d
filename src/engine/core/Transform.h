#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, with the
// ordered list of its children. World values are computed from the parent chain
// on demand; hierarchies in this game are shallow.
class Transform {
 public:
  explicit Transform(GameObject& owner) : cell_(TakeStampCell()), gameObject_(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null when out of range
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& other) const;  // true for itself too
  Transform* root();
  Transform* Find(std::string_view childName) const;  // direct children only

  // Local values
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void setLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Euler(degrees);
    Touch();
  }

  // World values
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void setEulerAngles(Vector3 degrees) { setRotation(Euler(degrees)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  // Conversions between this transform's local space and the world.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(rotation()) * world; }
  Matrix4 localToWorldMatrix() const;

  void Translate(Vector3 delta, bool relativeToSelf = true);
  void Rotate(Vector3 eulerDegrees, bool relativeToSelf = true);
  // Turns +z toward the target point.
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vec3::up);
  void LookAt(const Transform& target, Vector3 worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  // Change stamps, so a cache of world poses can skip what did not move. Every change of a
  // transform's local values or parent gives it a stamp greater than any handed out before.
  uint64_t changeStamp() const { return stampTable_[cell_].stamp; }
  // The greatest stamp from here to the root: it grows whenever the world pose may have.
  uint64_t worldChangeStamp() const { return WorldChangeStampOf(cell_); }

  // The stamps of every transform sit in one table, by a number each keeps for its life (and
  // hands back when it goes; the next transform made may get it). A pass that looks for what
  // moved among thousands of transforms keeps their numbers and reads the table, a few bytes
  // each and a soldier's side by side, instead of each transform.
  uint32_t stampCell() const { return cell_; }
  struct StampCell {
    uint64_t stamp;
    uint32_t parent;  // the parent's cell
  };
  // worldChangeStamp() of the transform that holds the cell.
  static uint64_t WorldChangeStampOf(uint32_t cell) {
    const StampCell* table = stampTable_;
    uint64_t s = table[cell].stamp;
    for (uint32_t up = table[cell].parent; up != kNoCell; up = table[up].parent)
      s = s > table[up].stamp ? s : table[up].stamp;
    return s;
  }

 private:
  friend class GameObject;
  friend class Scene;
  static constexpr uint32_t kNoCell = UINT32_MAX;
  static uint32_t TakeStampCell();
  void DetachFromParent();
  void Touch() { stampTable_[cell_].stamp = ++lastStamp_; }
  void LinkParentCell() { stampTable_[cell_].parent = parent_ ? parent_->cell_ : kNoCell; }

  // The pose and the way up first: a walk up the hierarchy reads only these 56 bytes of each.
  Transform* parent_ = nullptr;
  uint32_t cell_;  // in the stamp table
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  GameObject* gameObject_;
  std::vector<Transform*> children_;
  static inline uint64_t lastStamp_ = 0;
  static inline StampCell* stampTable_ = nullptr;  // moves when the table grows
};

}  // namespace engine
