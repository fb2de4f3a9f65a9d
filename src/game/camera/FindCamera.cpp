#include "game/camera/FindCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/render/Camera.h"

namespace game {

void FindCamera::Start() {
  // Which way a bar faces only shows: its pictures take no taps.
  if (!engine::Presentation::seen()) {
    SetIdle(true);
    return;
  }
  if (engine::Camera* main = engine::Camera::main()) cameraMain = &main->gameObject();
}

void FindCamera::Update() {
  if (!cameraMain) {
    SetIdle(true);  // none at start, or gone: there is nothing to face from now on
    return;
  }
  engine::Transform& t = transform();
  engine::Vector3 camera = cameraMain->transform().position();
  t.LookAt(engine::Vector3(t.position().x, camera.y, camera.z));
  engine::Vector3 e = t.eulerAngles();
  t.setEulerAngles(engine::Vector3(-e.x, 0.0f, e.z));
}

}  // namespace game
