#include "game/battlefield/BombControl.h"

#include "game/battlefield/BombBehaviour.h"

namespace game {

void BombControl::OnCollisionEnter(const engine::Collision&) { Impact(); }
void BombControl::OnCollisionStay(const engine::Collision&) { Impact(); }
void BombControl::OnCollisionExit(const engine::Collision&) { Impact(); }
void BombControl::OnTriggerEnter(engine::Collider&) { Impact(); }
void BombControl::OnTriggerStay(engine::Collider&) { Impact(); }
void BombControl::OnTriggerExit(engine::Collider&) { Impact(); }

void BombControl::Impact() {}

}  // namespace game
