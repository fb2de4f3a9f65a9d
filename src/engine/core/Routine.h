#pragma once
// Resumable routines on C++20 coroutines.
//
//   engine::Routine Blink(float period) {          // a member of a Behaviour
//     while (true) { Toggle(); co_await engine::WaitForSeconds(period); }
//   }
//   handle = StartCoroutine(Blink(0.5f));
//
// A routine is a member function of a Behaviour taking its parameters by value; it
// starts suspended, StartCoroutine registers it with the scene and runs it at once
// up to its first wait. Lambdas and reference parameters are rejected at compile time
// (their storage would not outlive the first suspension).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Behaviour;

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, While, Until };

class Routine {
 public:
  struct promise_type {
    Behaviour* owner = nullptr;
    uint32_t slot = UINT32_MAX;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;  // frame in which the wait began
    double due = 0.0;
    std::function<bool()> condition;
    std::exception_ptr error;
    bool running = false;
    bool stopRequested = false;

    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&...) : owner(&self) {}

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();  // created but never started
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Names one started routine. Stale handles (routine ended, slot reused) are no-ops.
struct Coroutine {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const Coroutine&) const = default;
};

namespace detail {
void BeginWait(Routine::promise_type& p, WaitKind kind, double seconds);
}

// Waits `seconds` of scaled game time; zero or less lasts exactly one frame.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), WaitKind::GameTime, seconds); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real (unscaled) time; pausing does not hold it.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), WaitKind::RealTime, seconds); }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct WaitForNextFrame {
  WaitForNextFrame() = default;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), WaitKind::NextFrame, 0.0); }
  void await_resume() const noexcept {}
};

// Checks the condition once per frame, from the next frame on.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().condition = std::move(condition);
    detail::BeginWait(h.promise(), WaitKind::Until, 0.0);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().condition = std::move(condition);
    detail::BeginWait(h.promise(), WaitKind::While, 0.0);
  }
  void await_resume() const noexcept {}
};

namespace detail {
template <class... Args>
struct RoutineSignature : std::false_type {};
template <class Self, class... Args>
struct RoutineSignature<Self&, Args...>
    : std::bool_constant<std::is_base_of_v<Behaviour, std::remove_cv_t<Self>> &&
                         !(std::is_reference_v<Args> || ...)> {};
}  // namespace detail

}  // namespace engine

template <class... Args>
struct std::coroutine_traits<engine::Routine, Args...> {
  static_assert(engine::detail::RoutineSignature<Args...>::value,
                "a Routine must be a member function of a Behaviour taking its parameters by value "
                "(no lambdas, no free functions, no reference parameters)");
  using promise_type = engine::Routine::promise_type;
};
