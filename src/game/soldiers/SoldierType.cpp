/*
 * Picks the skin and gun of a soldier's kind and sets the materials its renderers show. GetObjects
 * fills the lists that SetSoldierObjects indexes, so it has to run first. currentMat and
 * currentSkinMat hold the lasting look, which the hit flash covers for a moment; poison and death
 * change that look along with the renderers.
 */
#include "game/soldiers/SoldierType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {
// A missing index or empty slot reads as null, and SetMaterial skips it, so callers need no checks
// of their own.
const engine::Material* MaterialOf(const std::vector<engine::MeshRenderer*>& mats, size_t k) {
  return k < mats.size() && mats[k] ? mats[k]->material : nullptr;
}
void SetMaterial(std::vector<engine::MeshRenderer*>& mats, size_t k, const engine::Material* m) {
  if (k < mats.size() && mats[k]) mats[k]->material = m;
}
}  // namespace

void SoldierType::GetObjects() {
  SoldierSkins.clear();
  SoldierGuns.clear();
  // The count is capped by the children present: a count of 5 over 3 children gives 3 skins.
  if (soldierSkins)
    for (int i = 0; i < soldierSkinCount && i < soldierSkins->transform().childCount(); ++i)
      SoldierSkins.push_back(&soldierSkins->transform().GetChild(i)->gameObject());
  if (soldierGuns) {
    for (int i = 0; i < soldierGunCount && i < soldierGuns->transform().childCount(); ++i)
      SoldierGuns.push_back(&soldierGuns->transform().GetChild(i)->gameObject());
    gunRb = soldierGuns->GetComponent<engine::Rigidbody>();
    gunColl = soldierGuns->GetComponent<engine::BoxCollider>();
  }
}

void SoldierType::SetSoldierObjects(int Type) {
  if (Type >= 0 && Type < static_cast<int>(SoldierSkins.size())) {
    SoldierSkins[Type]->SetActive(true);
    // Slot 1 must exist before the skin's renderer goes in; slots added here start as null.
    if (soldierAllMats.size() < 2) soldierAllMats.resize(2, nullptr);
    soldierAllMats[1] = SoldierSkins[Type]->GetComponent<engine::MeshRenderer>();
  }
  if (Type >= 0 && Type < static_cast<int>(SoldierGuns.size())) {
    engine::GameObject* gun = SoldierGuns[Type];
    gun->SetActive(true);
    int n = gun->transform().childCount();
    // The gun's last child marks the particle position, so the order of its children matters; a
    // gun without children serves as its own marker.
    ParticlePose = n > 0 ? &gun->transform().GetChild(n - 1)->gameObject() : gun;
  }
  currentMat = MaterialOf(soldierAllMats, 0);
  currentSkinMat = MaterialOf(soldierAllMats, 1);
}

void SoldierType::HitEffect() {
  // A hit during a flash starts the 0.05 s again. The look is restored from the saved materials,
  // not from the renderer, so the hit material cannot stick.
  StopCoroutine(MatEffect);
  MatEffect = StartCoroutine(HitEffectRoutine());
}

engine::Routine SoldierType::HitEffectRoutine() {
  SetMaterial(soldierAllMats, 0, soldierHitMats);
  SetMaterial(soldierAllMats, 1, soldierHitMats);
  co_await engine::WaitForSeconds(0.05);
  // Poison and death update these, so the flash returns to the look of the moment.
  SetMaterial(soldierAllMats, 0, currentMat);
  SetMaterial(soldierAllMats, 1, currentSkinMat);
}

void SoldierType::SetPoisonEffect(bool value) {
  // Entry 0 is what the body wears once poison ends, so it needs a material too; the skin is left
  // alone.
  const engine::Material* m = soldierPoisonMats[value ? 1 : 0];
  SetMaterial(soldierAllMats, 0, m);
  currentMat = m;
}

void SoldierType::CloseSkin() {
  for (engine::GameObject* skin : SoldierSkins) skin->SetActive(false);
}

void SoldierType::DeadMatEffect() {
  // The gun drops only where someone sees it fall; it touches nothing in play.
  const bool seen = engine::Presentation::seen();
  if (gunColl && seen) gunColl->setEnabled(true);
  if (gunRb && seen) {
    gunRb->setEnabled(true);
    gunRb->setIsKinematic(false);
    gunRb->setUseGravity(true);
    gunRb->AddExplosionForce(20.0f, transform().position(), 5.0f);
  }
  // The gun is chosen by soldierIndex, not by the Type given to SetSoldierObjects, so the two have
  // to agree.
  if (soldierIndex >= 0 && soldierIndex < static_cast<int>(SoldierGuns.size())) {
    engine::GameObject* gun = SoldierGuns[soldierIndex];
    // The rifle's mesh sits on its first child, every other gun's on the gun itself.
    engine::GameObject* meshHolder = gun;
    if (soldierIndex == 0 && gun->transform().childCount() > 0)
      meshHolder = &gun->transform().GetChild(0)->gameObject();
    if (auto* r = meshHolder->GetComponent<engine::MeshRenderer>())
      if (soldierAllDeadMats.size() > 1) r->material = soldierAllDeadMats[1];
  }
  // Renderers and dead materials pair up by index, stopping at the shorter list. The saved looks
  // are read back only after this swap, or a flash still running would end on the old look.
  for (size_t k = 0; k < soldierAllMats.size() && k < soldierAllDeadMats.size(); ++k)
    SetMaterial(soldierAllMats, k, soldierAllDeadMats[k]);
  currentMat = MaterialOf(soldierAllMats, 0);
  currentSkinMat = MaterialOf(soldierAllMats, 1);
}

}  // namespace game
