#include "game/soldiers/SoldierRagdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/soldiers/SoldierType.h"

namespace game {

void SoldierRagdoll::Ragdollonoff(bool control, bool side) {
  if (control) {
    if (engine::Transform* model = transform().GetChild(0))
      if (auto* anim = model->gameObject().GetComponent<engine::Animator>()) anim->setEnabled(false);
    // Unseen, the body stays as it stood until it is removed: nothing in play touches it.
    if (!engine::Presentation::seen()) return;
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
  if (control) CarrySkins();
}

void SoldierRagdoll::CarrySkins() {
  // A worn skin (helmet, vest) goes down with the part it sits on rather than hang in the air.
  auto* type = gameObject().GetComponent<SoldierType>();
  if (!type) return;
  for (engine::GameObject* skin : type->SoldierSkins) {
    if (!skin || !skin->activeSelf()) continue;
    const engine::Vector3 at = skin->transform().position();
    engine::GameObject* nearest = nullptr;
    float best = 0.0f;
    for (engine::GameObject* part : ragdollgo) {
      if (!part) continue;
      const float d = engine::Distance(part->transform().position(), at);
      if (!nearest || d < best) {
        nearest = part;
        best = d;
      }
    }
    if (nearest && skin->transform().parent() != &nearest->transform())
      skin->transform().SetParent(&nearest->transform(), true);
  }
}

}  // namespace game
