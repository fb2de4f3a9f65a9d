/*
 * Leads the physics callbacks and a height check in each fixed step into Impact, which reports the
 * bomb's position to its skill and destroys the bomb.
 */
#include "game/battlefield/BombControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battlefield/BombBehaviour.h"

namespace game {

void BombControl::FixedUpdate() {
  if (transform().position().y <= groundHeight) Impact();
}

void BombControl::OnCollisionEnter(const engine::Collision&) { Impact(); }
void BombControl::OnCollisionStay(const engine::Collision&) { Impact(); }
void BombControl::OnCollisionExit(const engine::Collision&) { Impact(); }
void BombControl::OnTriggerEnter(engine::Collider&) { Impact(); }
void BombControl::OnTriggerStay(engine::Collider&) { Impact(); }
void BombControl::OnTriggerExit(engine::Collider&) { Impact(); }

// Several contacts can arrive in one step; the bomb goes off at the first.
void BombControl::Impact() {
  if (exploded_) return;
  exploded_ = true;
  // If the skill is already gone, the bomb is removed without an explosion.
  if (BombBehaviour* skill = bomb_Behaviour.get()) skill->BombExplosion(transform().position());
  scene().Destroy(gameObject());
}

}  // namespace game
