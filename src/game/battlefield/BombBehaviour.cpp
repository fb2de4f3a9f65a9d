/*
 * Runs one strike from first drop to clean-up. Start applies the card's upgrade level and starts
 * RandomSpawn, which drops bombs through SpawnBomb; a landed bomb calls back into BombExplosion,
 * and the blasts created there feed OnTriggerEnter. SpawnedCount and bombsFalling_ together decide
 * when the strike is over, so both have to stay in step with the drops.
 */
#include "game/battlefield/BombBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battlefield/BombControl.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraShake.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"

namespace game {

namespace {
constexpr float kDropHeight = 51.0f;
constexpr float kDropForce = 1000.0f;
constexpr float kScalePerLevel = 0.01f;
constexpr float kDepthPerLevel = 0.25f;
constexpr float kShakeIntensity = 3.0f;
constexpr float kShakeTime = 0.5f;
// Has to stay below kRemoveDelay: the blasts are detached at 0.5 s, before the skill and its
// remaining children are destroyed at 1 s.
constexpr float kParticleFreeDelay = 0.5f;
constexpr float kRemoveDelay = 1.0f;
}  // namespace

int BombBehaviour::UpgradeLevel() const { return SaveLoadManager::GetCardUpgradedLevel(false, bombIndex); }

// Skill 1 widens across the field as well; every skill grows along it.
engine::Vector3 BombBehaviour::UpgradeScale() const {
  // Level 3 gives 0.03, which is added to the scale rather than multiplied in.
  const float step = static_cast<float>(UpgradeLevel()) * kScalePerLevel;
  return engine::Vector3(bombIndex == 1 ? step : 0.0f, 0.0f, step);
}

void BombBehaviour::Start() {
  thisBehaviour = this;
  transform().setLocalScale(transform().localScale() + UpgradeScale());
  squareSize += engine::Vector2(0.0f, static_cast<float>(UpgradeLevel()) * kDepthPerLevel);
  if (engine::Trace::Enabled()) {
    const engine::Vector3 c = transform().position();
    engine::Trace::Emit("skill", {{"kind", bombIndex}, {"side", side ? "player" : "enemy"}, {"x", c.x}, {"z", c.z}});
  }
  StartCoroutine(RandomSpawn());
}

engine::Routine BombBehaviour::RandomSpawn() {
  SpawnBomb(centerSpawn);
  ++SpawnedCount;
  co_await engine::WaitForSeconds(SpawnerTime);
  while (true) {
    // The default of 2 s shrinks before each further drop, so bombs fall at 0, 2, 3.5, 4.5 and 5
    // s. The first drop comes before the count is tested, so even a spawnCount of 0 yields one.
    SpawnerTime -= 0.5f;
    if (SpawnedCount >= spawnCount) co_return;
    SpawnBomb(centerSpawn);
    ++SpawnedCount;
    co_await engine::WaitForSeconds(SpawnerTime);
  }
}

engine::Vector3 BombBehaviour::GetRandomPositions() {
  const engine::Vector3 c = transform().position();
  const float x = engine::Random::Range(c.x - squareSize.x * 0.5f, c.x + squareSize.x * 0.5f);
  const float z = engine::Random::Range(c.z - squareSize.y * 0.5f, c.z + squareSize.y * 0.5f);
  return engine::Vector3(x, kDropHeight, z);
}

void BombBehaviour::SpawnBomb(bool center) {
  if (!BombTemplate) return;
  const engine::Vector3 at =
      center ? transform().position() + engine::Vector3(0.0f, kDropHeight, 0.0f) : GetRandomPositions();
  engine::GameObject& bomb = scene().Instantiate(*BombTemplate, at, BombTemplate->rotation);
  if (auto* control = bomb.GetComponent<BombControl>()) {
    control->bomb_Behaviour = thisBehaviour;
    // Counts just the bombs that can report back; counting one without a BombControl would hold
    // the number above zero and keep the strike from ending.
    ++bombsFalling_;
  }
  if (auto* body = bomb.GetComponent<engine::Rigidbody>()) body->AddForce(engine::Vec3::down * kDropForce);
}

void BombBehaviour::BombExplosion(engine::Vector3 Pose) {
  if (bombsFalling_ > 0) --bombsFalling_;
  if (BombExplosionTemplate) {
    engine::GameObject& blast =
        scene().Instantiate(*BombExplosionTemplate, Pose, BombExplosionTemplate->rotation, &transform());
    blast.transform().setLocalScale(blast.transform().localScale() + UpgradeScale());
  }
  if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(kShakeIntensity, kShakeTime);
  // Each landing restarts the one explosion voice: every bomb is heard, and a strike of many
  // bombs never stacks a voice per bomb.
  if (AudioManager* audio = AudioManager::Current()) audio->Play("explosion");
  engine::Trace::Emit("bomb", {{"kind", bombIndex}, {"x", Pose.x}, {"z", Pose.z}});
  // The strike ends once every bomb is down and none is still falling: a bomb dropped late
  // keeps the skill (and so its explosion's effect) until it lands.
  if (SpawnedCount >= spawnCount && bombsFalling_ == 0 && !ending_) {
    ending_ = true;
    // The name comes back through OnMessage, so the two strings have to match.
    Invoke("ParticleFree", kParticleFreeDelay);
    scene().Destroy(gameObject(), kRemoveDelay);
  }
}

// Detaching child 1 moves the next one into its place, so the index stays at 1 until one child is
// left.
void BombBehaviour::ParticleFree() {
  // The first child is the template's own and goes with the skill.
  while (transform().childCount() > 1) transform().GetChild(1)->SetParent(nullptr, true);
}

bool BombBehaviour::OnMessage(std::string_view name) {
  if (name != "ParticleFree") return false;
  ParticleFree();
  return true;
}

void BombBehaviour::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& body = other.gameObject();
  if (!body.CompareTag("Soldier")) return;
  // For a player's strike the default mask is 1 << 9, so a body on layer 9 is hit and one on layer
  // 8 is passed over.
  const int mask = side ? EnemyLayer : PlayerLayer;
  if ((mask & (1 << body.layer())) == 0) return;
  if (SoldierBehaviour* soldier = body.GetComponentInParent<SoldierBehaviour>()) {
    // Recorded before BombEffect so it is in place if the effect kills; a soldier already dead
    // keeps its earlier blow.
    if (!soldier->isDead) soldier->lastBlow = {"skill", bombIndex, side};
    soldier->BombEffect(bombIndex, bombDamage);
  }
}

}  // namespace game
