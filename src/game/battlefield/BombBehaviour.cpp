#include "game/battlefield/BombBehaviour.h"

namespace game {

void BombBehaviour::Start() {}
void BombBehaviour::SpawnBomb(bool) {}
engine::Vector3 BombBehaviour::GetRandomPositions() { return engine::Vector3(0.0f); }
void BombBehaviour::BombExplosion(engine::Vector3) {}
void BombBehaviour::ParticleFree() {}
void BombBehaviour::OnTriggerEnter(engine::Collider&) {}
bool BombBehaviour::OnMessage(std::string_view) { return false; }
engine::Routine BombBehaviour::RandomSpawn() { co_return; }
int BombBehaviour::UpgradeLevel() const { return 0; }
engine::Vector3 BombBehaviour::UpgradeScale() const { return engine::Vector3(0.0f); }

}  // namespace game
