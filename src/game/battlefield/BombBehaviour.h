#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

namespace game {

// One skill strike: drops its bombs from high above, one at once and the others at shrinking
// intervals, onto its centre or at random points of its area. Every explosion becomes a child
// of this object, so the explosions' trigger volumes report to this object (through its
// kinematic body) and hit the other side's soldiers with the skill's effect.
//
// The spawner instantiates a skill template and sets `side` before the first frame.
class BombBehaviour : public engine::Behaviour {
 public:
  // Template data.
  std::shared_ptr<const engine::Template> BombExplosionTemplate;  // trigger volume and effects
  std::shared_ptr<const engine::Template> BombTemplate;           // body, shape and a BombControl
  int PlayerLayer = 1 << 8;  // layer masks of each side's soldiers
  int EnemyLayer = 1 << 9;
  float bombDamage = 0.0f;  // health loss for the poison, stun and shield-break skills
  int bombIndex = 0;        // the skill's kind: the effect on a soldier and the upgrade level read
  int spawnCount = 1;
  bool centerSpawn = false;
  engine::Vector2 squareSize{0.0f};  // drop area: x across the field, y along it

  BombBehaviour* thisBehaviour = nullptr;
  bool side = false;  // true when the player fired it
  int SpawnedCount = 0;
  float SpawnerTime = 2.0f;  // the next drop interval

  void Start() override;

  void SpawnBomb(bool center);
  engine::Vector3 GetRandomPositions();
  // A bomb hit something at `Pose`.
  void BombExplosion(engine::Vector3 Pose);
  // Lets the explosions outlive the skill: every child but the first leaves this object.
  void ParticleFree();

  void OnTriggerEnter(engine::Collider& other) override;
  bool OnMessage(std::string_view name) override;

  // Bombs dropped and not yet exploded.
  int bombsFalling() const { return bombsFalling_; }
  // The strike's end has been set going.
  bool ending() const { return ending_; }

 private:
  engine::Routine RandomSpawn();
  // The skill card's upgrade level.
  int UpgradeLevel() const;
  engine::Vector3 UpgradeScale() const;

  int bombsFalling_ = 0;
  bool ending_ = false;
};

}  // namespace game
