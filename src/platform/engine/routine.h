#pragma once

// Frame-stepped routines: C++20 coroutines started on a component.
//   Routine Fade(float t) { while (...) { ...; co_await NextFrame{}; } co_await Seconds{t}; }
// NextFrame resumes on the next frame; Seconds waits on scaled game time, so a
// time scale of 0 holds it. A routine stops when its component's object is
// deactivated or destroyed.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

namespace platform {

// Where routine frames and their running flags live: blocks of ended
// routines are kept for the next ones, so that a routine started in a steady
// frame (a camera shake, a fade) takes nothing from the heap.
void* TakeRoutineBlock(std::size_t size);
void GiveRoutineBlock(void* block, std::size_t size);

template <class T>
struct RoutineAllocator {
  using value_type = T;
  RoutineAllocator() = default;
  template <class U>
  RoutineAllocator(const RoutineAllocator<U>&) {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) { return static_cast<T*>(TakeRoutineBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { GiveRoutineBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RoutineAllocator<U>&) const {
    return true;
  }
};

struct NextFrame {};
struct Seconds {
  float seconds = 0;
};

class Routine {
 public:
  struct Wait {
    enum class Kind { kNone, kNextFrame, kSeconds } kind = Kind::kNone;
    float seconds = 0;
  };

  struct promise_type {
    static void* operator new(std::size_t size) { return TakeRoutineBlock(size); }
    static void operator delete(void* frame, std::size_t size) { GiveRoutineBlock(frame, size); }
    Wait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(NextFrame) noexcept {
      wait = {Wait::Kind::kNextFrame, 0};
      return {};
    }
    std::suspend_always await_transform(Seconds s) noexcept {
      wait = {Wait::Kind::kSeconds, s.seconds};
      return {};
    }
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Wait CurrentWait() const { return handle_ ? handle_.promise().wait : Wait{}; }
  void Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// Lets the starter stop a routine or ask whether it is still running. Safe
// after the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<bool> running) : running_(std::move(running)) {}
  bool Running() const {
    auto r = running_.lock();
    return r && *r;
  }
  void Stop() {
    if (auto r = running_.lock()) *r = false;
  }

 private:
  std::weak_ptr<bool> running_;
};

}  // namespace platform
