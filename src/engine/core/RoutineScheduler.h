#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// Runs a scene's routines and delayed calls. Routines resume in the order they were
// started; each is resumed at most once per frame, and never in the frame its wait began.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  Coroutine Start(Behaviour& owner, Routine routine);
  // Ends the routine; a running one (itself, or one up the call chain) ends at its next wait.
  void Stop(Coroutine c);
  void StopAll(Behaviour& owner);
  bool IsRunning(Coroutine c) const;

  void Invoke(Behaviour& owner, std::string name, double delay, double repeatRate = -1.0);
  void CancelInvoke(const Behaviour& owner);
  void CancelInvoke(const Behaviour& owner, std::string_view name);
  bool IsInvoking(const Behaviour& owner, std::string_view name) const;

  // Resumes every routine whose wait is over, then fires due delayed calls.
  void Tick();

  size_t activeCount() const { return activeCount_; }

 private:
  struct Slot {
    Routine::Handle handle;
    uint32_t generation = 1;
    Behaviour* owner = nullptr;
  };
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  struct Timer {
    Ref<Behaviour> owner;
    std::string name;
    double due;
    double repeatRate;
    int64_t frame;
    bool cancelled = false;
  };

  bool Ready(const Routine::promise_type& p) const;
  // Resumes once; finishes the routine when it returned, threw or was stopped meanwhile.
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Entry> order_;
  std::vector<Timer> timers_;
  size_t activeCount_ = 0;
  bool ticking_ = false;
};

}  // namespace engine
