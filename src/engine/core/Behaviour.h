#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler;

// A component with routines and delayed calls. Its routines belong to it: they
// keep running while it is disabled and end when its object is deactivated or destroyed.
class Behaviour : public Component {
 public:
  // Runs the routine at once up to its first wait. On an inactive object nothing runs
  // and the returned handle is empty.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine& c);
  void StopAllCoroutines() override;
  bool IsRunning(Coroutine c) const;

  // Calls OnMessage(name) after `delay` seconds of game time (and every `repeatRate` after).
  void Invoke(std::string name, float delay);
  void InvokeRepeating(std::string name, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

 private:
  friend class RoutineScheduler;
  // The scheduler's slots of this behaviour's routines, so stopping them all asks only these.
  std::vector<uint32_t> routineSlots_;
};

}  // namespace engine
