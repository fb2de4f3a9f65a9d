#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BombBehaviour;

// A falling bomb: its first contact of any kind explodes it for the skill that dropped it.
// The battlefield's ground is drawn, not solid, so reaching the ground's height counts as a
// contact too; without it a bomb that hits nothing else would fall for ever.
class BombControl : public engine::Component {
 public:
  engine::Ref<BombBehaviour> bomb_Behaviour;
  float groundHeight = 0.0f;

  void FixedUpdate() override;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  bool exploded() const { return exploded_; }

 private:
  void Impact();
  bool exploded_ = false;
};

}  // namespace game
