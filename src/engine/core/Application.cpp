/*
 * Drives one frame at a time: the backend's clock reading goes into Time, and the resulting delta
 * decides how many fixed steps the scene gets. The scene is looked up once per frame, and a
 * pending load is applied only after its last use.
 */
#include "engine/core/Application.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

void Application::Step() {
  Time::BeginFrame(static_cast<float>(backend_.BeginFrame()));
  Scene* scene = SceneManager::activeScene();
  if (scene) {
    scene->StartPending();
    float step = Time::fixedDeltaTime();
    if (step > 0.0f && Time::timeScale() > 0.0f) {
      fixedAccumulator_ += Time::deltaTime();
      // A little slack so that float frame times land on whole steps.
      while (fixedAccumulator_ + 1e-6 >= step) {
        // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 stays for the next
        // frame.
        fixedAccumulator_ -= step;
        Time::BeginFixedStep();
        scene->FixedUpdate(step);
        Time::EndFixedStep();
      }
    }
  }
  backend_.PollInput();
  Input::ProcessEvents();
  if (scene) {
    scene->Update();
    scene->TickRoutines();
    scene->Animate(Time::deltaTime());
    scene->LateUpdate();
    backend_.Draw(*scene);
    scene->ProcessDestroys();
  }
  // Time saved up under the old scene must not give the new one extra steps.
  if (SceneManager::ApplyPendingLoad()) fixedAccumulator_ = 0.0;
  backend_.EndFrame();
}

void Application::Run() {
  while (!quitting()) Step();
}

}  // namespace engine
