#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class InGameUI;

// One flying coin of the victory payout: it bursts out a little, then flies to the HUD coin
// icon, and on arrival refreshes the money counter and pops the icon.
class MoneyUIMovement : public engine::Behaviour {
 public:
  InGameUI* inGameUI = nullptr;
  engine::GameObject* targetPosition = nullptr;
  int scatterRange = 60;
  engine::Vector3 firstTarget{0.0f};
  bool isMovingToTarget = false;
  engine::RectTransform* rectTransform = nullptr;
  bool moneyAdded = false;

  void Start() override;
  void Update() override;
  engine::Routine Scatter();
};

}  // namespace game
