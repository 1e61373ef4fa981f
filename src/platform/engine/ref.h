#pragma once

#include <memory>

namespace platform {

// Anything that a reference may outlive: scene objects and components. The
// token dies with the owner, so a Ref can tell that its target is gone.
class Tracked {
 public:
  Tracked() = default;
  // A copy is a new thing with a life of its own.
  Tracked(const Tracked&) : token_(std::make_shared<char>(0)) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;

  std::weak_ptr<char> LifetimeToken() const { return token_; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

// A checked reference to a scene object or component: reads as empty once
// the target has been destroyed, so a stale reference is never dereferenced.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : ptr_(target) {  // NOLINT: implicit, as a plain pointer would be
    if (target) token_ = target->LifetimeToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace platform
