#include "game/soldiers/SoldierRagdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void SoldierRagdoll::Ragdollonoff(bool control, bool side) {
  if (control) {
    if (engine::Transform* model = transform().GetChild(0))
      if (auto* anim = model->gameObject().GetComponent<engine::Animator>()) anim->setEnabled(false);
  }
  engine::Vector3 p = transform().position();
  // Half a unit on the enemy's side and one below: the body falls back towards its base.
  engine::Vector3 centre(p.x, p.y - 1.0f, p.z + (side ? 0.5f : -0.5f));
  for (engine::GameObject* part : ragdollgo) {
    if (!part) continue;
    auto* rb = part->GetComponent<engine::Rigidbody>();
    // A living soldier's parts stay out of the physics world altogether: they cost
    // nothing until the body falls.
    if (rb) {
      if (control) rb->setEnabled(true);
      rb->setIsKinematic(!control);
      rb->setUseGravity(control);
      rb->setConstraints(engine::RigidbodyConstraints::None);
      if (control) rb->AddExplosionForce(3000.0f, centre, 5.0f);
      if (!control) rb->setEnabled(false);
    }
    if (auto* shape = part->GetComponent<engine::Collider>()) shape->setEnabled(control);
  }
}

}  // namespace game
