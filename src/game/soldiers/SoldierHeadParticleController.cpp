/*
 * Switches the particle effects over a soldier's head by name, turning the name into a slot of
 * HeadParticles first. Timed effects share one coroutine and Index, the slot it will close, so
 * starting one hides the one still running. Effects switched through ParticleOpenClose stay
 * outside that bookkeeping.
 */
#include "game/soldiers/SoldierHeadParticleController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {
namespace {
// The order must match HeadParticles: "Stun" is entry 1 here, so it drives HeadParticles[1].
constexpr std::string_view kNames[5] = {"Poison", "Stun", "ShieldBroke", "CommanderBuff", "TrenchShield"};

void Show(engine::ParticleSystem* p, bool on) {
  if (!p) return;
  p->gameObject().SetActive(on);
}
}  // namespace

int SoldierHeadParticleController::IndexOf(std::string_view name) {
  for (int i = 0; i < 5; ++i)
    if (kNames[i] == name) return i;
  return -1;
}

bool SoldierHeadParticleController::IsShown(std::string_view name) const {
  int i = IndexOf(name);
  return i >= 0 && HeadParticles[i] && HeadParticles[i]->gameObject().activeSelf();
}

void SoldierHeadParticleController::PlaySelectedParticle(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) return;
  // Stopping the old routine lets a repeated name run its full time: "Stun" played again after 2 s
  // closes at 5 s, not at 3 s.
  if (IsRunning(HeadParticleRoutine)) {
    Show(HeadParticles[Index], false);
    StopCoroutine(HeadParticleRoutine);
  }
  Show(HeadParticles[i], true);
  if (HeadParticles[i]) HeadParticles[i]->Play();
  HeadParticleRoutine = StartCoroutine(CloseParticle(i));
  Index = i;
}

engine::Routine SoldierHeadParticleController::CloseParticle(int i) {
  co_await engine::WaitForSeconds(3.0);
  Show(HeadParticles[i], false);
}

void SoldierHeadParticleController::ParticleOpenClose(bool Activate, std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) return;
  Show(HeadParticles[i], Activate);
  if (HeadParticles[i]) HeadParticles[i]->Play();
}

void SoldierHeadParticleController::AllClose() {
  for (engine::ParticleSystem* p : HeadParticles) Show(p, false);
}

}  // namespace game
