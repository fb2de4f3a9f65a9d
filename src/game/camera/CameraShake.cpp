#include "game/camera/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"

namespace game {

namespace {
// A weak handle, so a shake asked for after the scene is gone finds nothing.
engine::Ref<CameraShake>& TheInstance() {
  static engine::Ref<CameraShake> instance;
  return instance;
}
}  // namespace

CameraShake* CameraShake::Instance() { return TheInstance().get(); }

void CameraShake::Awake() {
  TheInstance() = this;
  virtualCamera = gameObject().GetComponent<engine::VirtualCamera>();
}

void CameraShake::OnDestroy() {
  if (TheInstance().get() == this) TheInstance() = nullptr;
}

void CameraShake::ShakeCamera(float intensity, float time) {
  if (virtualCamera) virtualCamera->noiseAmplitudeGain = intensity;
  startingIntensity = intensity;
  shakeTimerTotal = shakeTimer = time;
}

void CameraShake::Update() {
  if (shakeTimer <= 0.0f) return;
  shakeTimer -= engine::Time::deltaTime();
  // A zero-length shake ends at once, still.
  float fraction = shakeTimerTotal > 0.0f ? 1.0f - shakeTimer / shakeTimerTotal : 1.0f;
  if (virtualCamera)
    virtualCamera->noiseAmplitudeGain = engine::Mathf::Lerp(startingIntensity, 0.0f, engine::Mathf::Clamp01(fraction));
}

}  // namespace game
