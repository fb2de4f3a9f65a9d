/*
 * Passes routines and delayed calls on to the scheduler of the object's scene, with this behaviour
 * as their owner, so that stopping or cancelling them reaches only its own.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Coroutine Behaviour::StartCoroutine(Routine routine) {
  // Only the object's state counts here, not enabled(): a disabled component on an active object
  // can still start routines.
  if (!gameObject().activeInHierarchy() || gameObject().destroyed()) return {};
  return scene().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine& c) {
  scene().routines().Stop(c);
  // Clears the caller's handle only; copies of it held elsewhere keep their old value.
  c = {};
}

void Behaviour::StopAllCoroutines() { scene().routines().StopAll(*this); }

bool Behaviour::IsRunning(Coroutine c) const { return scene().routines().IsRunning(c); }

void Behaviour::Invoke(std::string name, float delay) { scene().routines().Invoke(*this, std::move(name), delay); }

void Behaviour::InvokeRepeating(std::string name, float delay, float repeatRate) {
  scene().routines().Invoke(*this, std::move(name), delay, repeatRate);
}

void Behaviour::CancelInvoke() { scene().routines().CancelInvoke(*this); }
void Behaviour::CancelInvoke(std::string_view name) { scene().routines().CancelInvoke(*this, name); }
bool Behaviour::IsInvoking(std::string_view name) const { return scene().routines().IsInvoking(*this, name); }

}  // namespace engine
