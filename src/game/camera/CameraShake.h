#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class VirtualCamera;
}

namespace game {

// Shakes the battle's view by the noise gain of the virtual camera on the same object,
// fading linearly to still. A new shake replaces the running one, weaker or not.
class CameraShake : public engine::Component {
 public:
  // The scene's one shake component; null when there is none.
  static CameraShake* Instance();

  engine::VirtualCamera* virtualCamera = nullptr;  // sibling
  float shakeTimer = 0.0f;
  float shakeTimerTotal = 0.0f;
  float startingIntensity = 0.0f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void ShakeCamera(float intensity, float time);
};

}  // namespace game
