// Routines: C++20 coroutines driven by the frame loop. A routine waits with
//   co_await WaitForSeconds{s};          game seconds (the global time scale applies)
//   co_await WaitForSecondsRealtime{s};  real seconds
//   co_await NextFrame{};                the next frame
//   co_await WaitForEndOfFrame{};        the end of this frame (after every per-frame handler)
//   co_await WaitUntil{predicate};       the first frame on which the predicate holds
//   co_await OtherRoutine();             another routine, run to its end in place
// A routine is started by Component::StartCoroutine and stops with its owner.
#pragma once

// The web toolchain's library (libc++ 13) has the coroutine types only under <experimental/>.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif
#include <exception>
#include <functional>
#include <utility>

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0.0;   // time at which a seconds wait ends
  long long frame = 0;  // frame in which the wait began
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    coro::coroutine_handle<promise_type> child;
    coro::coroutine_handle<promise_type> parent;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        auto caller = h.promise().parent;
        if (caller) {
          caller.promise().child = {};
          return caller;
        }
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it in place until it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().parent = parent;
      parent.promise().child = child;
      return child;
    }
    void await_resume() noexcept {}
  };
  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

 private:
  Handle handle_;
};

// Base of the wait awaitables: records the wait in the suspending routine's promise.
void BeginWait(WaitState& state, WaitKind kind, double seconds);

struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    BeginWait(h.promise().wait, WaitKind::GameSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    BeginWait(h.promise().wait, WaitKind::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    BeginWait(h.promise().wait, WaitKind::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    BeginWait(h.promise().wait, WaitKind::EndOfFrame, 0);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const {
    BeginWait(h.promise().wait, WaitKind::Until, 0);
    h.promise().wait.predicate = predicate;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
