/*
 * Runs the routines and delayed calls of Behaviours. Start places a routine in a slot and resumes
 * it at once; at a wait, BeginWait notes in the promise what it waits for, and Tick later resumes
 * those that Ready accepts, in the order they were started. Ended or stopped routines go through
 * Finish, which frees the slot and changes its generation, so old Coroutine handles and order_
 * entries stop matching. Tick then delivers due timers through OnMessage.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Allows for float drift in the frame clock, far below one frame.
constexpr double kTimeSlack = 1e-5;
}

namespace detail {
void BeginWait(Routine::promise_type& p, WaitKind kind, double seconds) {
  p.waitFrame = Time::frameCount();
  if (kind == WaitKind::GameTime || kind == WaitKind::RealTime) {
    if (seconds <= 0.0) {
      // NextFrame looks at no clock, so a zero wait ends in the next frame even if game time
      // stands still.
      p.wait = WaitKind::NextFrame;
      return;
    }
    p.due = (kind == WaitKind::GameTime ? Time::time() : Time::realtimeSinceStartup()) + seconds;
  }
  p.wait = kind;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (Slot& s : slots_)
    if (s.handle) {
      s.handle.destroy();
      s.handle = {};
    }
}

Coroutine RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  // Ownership of the coroutine frame moves to the slot; otherwise the Routine's destructor would
  // destroy it on return.
  Routine::Handle h = routine.Release();
  assert(h);
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = &owner;
  h.promise().slot = index;
  owner.routineSlots_.push_back(index);
  order_.push_back({index, s.generation});
  ++activeCount_;
  // Taken before Resume, which may grow slots_ or finish the routine; in the latter case the
  // returned handle is already stale.
  Coroutine c{index, s.generation};
  Resume(index);
  return c;
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
  return c.index < slots_.size() && slots_[c.index].generation == c.generation && slots_[c.index].handle &&
         !slots_[c.index].handle.promise().stopRequested;
}

void RoutineScheduler::Stop(Coroutine c) {
  if (!IsRunning(c)) return;
  Routine::promise_type& p = slots_[c.index].handle.promise();
  // A routine that stops itself is still executing in its frame, which must not be destroyed yet.
  // The flag makes Resume finish it at its next suspension.
  if (p.running)
    p.stopRequested = true;
  else
    Finish(c.index);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  if (owner.routineSlots_.empty()) return;
  // In slot order, as a scan of every slot would; stopping edits the owner's list.
  std::vector<uint32_t> mine = owner.routineSlots_;
  std::sort(mine.begin(), mine.end());
  for (uint32_t i : mine)
    if (slots_[i].handle && slots_[i].owner == &owner) Stop({i, slots_[i].generation});
}

void RoutineScheduler::Resume(uint32_t slot) {
  Routine::Handle h = slots_[slot].handle;
  // The promise lives in the coroutine frame, not in slots_, so p stays valid across the resume.
  Routine::promise_type& p = h.promise();
  p.wait = WaitKind::None;
  p.running = true;
  h.resume();
  // `slots_` may have grown during the resume; re-read through the index.
  p.running = false;
  if (h.done() || p.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(uint32_t slot) {
  Slot& s = slots_[slot];
  Routine::Handle h = s.handle;
  // The exception is logged and goes no further, so the other routines of the pass still run.
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("a routine ended with an exception: {}", e.what()));
    } catch (...) {
      Log::Error("a routine ended with an unknown exception");
    }
  }
  if (s.owner) std::erase(s.owner->routineSlots_, slot);
  s.handle = {};
  s.owner = nullptr;
  s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
  free_.push_back(slot);
  --activeCount_;
  // Destroyed last, since destructors of the routine's locals may run here and should find the
  // slot already released.
  h.destroy();
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
  // A wait begun in frame 10 is first considered in frame 11, whatever its kind.
  if (p.waitFrame >= Time::frameCount()) return false;
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return Time::time() + kTimeSlack >= p.due;
    case WaitKind::RealTime: return Time::realtimeSinceStartup() + kTimeSlack >= p.due;
    case WaitKind::Until: return p.condition();
    case WaitKind::While: return !p.condition();
  }
  return true;
}

void RoutineScheduler::Tick() {
  assert(!ticking_);
  ticking_ = true;
  size_t count = order_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    // Copied, because a resumed routine may start another and grow order_.
    Entry e = order_[i];
    Slot& s = slots_[e.slot];
    if (s.generation != e.generation || !s.handle) continue;
    if (!Ready(s.handle.promise())) continue;
    Resume(e.slot);
  }
  // Stale entries are removed only after the loop, which walks order_ by index.
  std::erase_if(order_, [this](const Entry& e) {
    return slots_[e.slot].generation != e.generation || !slots_[e.slot].handle;
  });

  // Delayed calls. A call may add or cancel others; new ones wait for a later frame.
  size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount; ++i) {
    Timer& t = timers_[i];
    if (t.cancelled || t.frame >= Time::frameCount() || Time::time() + kTimeSlack < t.due) continue;
    Behaviour* owner = t.owner.get();
    if (!owner) {
      t.cancelled = true;
      continue;
    }
    // The handler may call Invoke and grow timers_, so t must not be used after OnMessage; the
    // name is copied and the timer updated beforehand.
    std::string name = t.name;
    if (t.repeatRate > 0.0) {
      // Counted from the due time, not from now, so lateness does not add up: due 1.0 with rate
      // 0.5, handled at 1.3, is next due at 1.5.
      t.due += t.repeatRate;
    } else {
      t.cancelled = true;
    }
    if (!owner->OnMessage(name))
      Log::Warning(fmt::format("Invoke: '{}' on '{}' has no handler", name, owner->gameObject().name()));
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
  ticking_ = false;
}

// A negative delay counts as zero, and a repeatRate of zero or less means a single call.
void RoutineScheduler::Invoke(Behaviour& owner, std::string name, double delay, double repeatRate) {
  timers_.push_back({Ref<Behaviour>(&owner), std::move(name), Time::time() + std::max(0.0, delay),
                     repeatRate, Time::frameCount()});
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner) {
  // Only marks the timers; Tick erases them after its loop, so a handler can cancel without
  // shifting the indexes.
  for (Timer& t : timers_)
    if (t.owner.get() == &owner) t.cancelled = true;
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner, std::string_view name) {
  for (Timer& t : timers_)
    if (t.owner.get() == &owner && t.name == name) t.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view name) const {
  for (const Timer& t : timers_)
    if (!t.cancelled && t.owner.get() == &owner && t.name == name) return true;
  return false;
}

}  // namespace engine
