#include "engine/render/AutoDestroyWhenDone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void AutoDestroyWhenDone::Update() {
  bool anyPlayed = false;
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
    if (!ps->isStopped()) return;
    anyPlayed |= ps->hasPlayed();
  }
  // An effect that has not been started yet is waiting, not done.
  if (anyPlayed) scene().Destroy(gameObject());
}

}  // namespace engine
