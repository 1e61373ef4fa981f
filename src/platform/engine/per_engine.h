#pragma once

// A class's static `instance`, kept by each engine: two engines in one process
// (the two devices of an online test) never see each other's singletons. The
// static is only a key; the reference itself lives in the engine.
//
// One line makes a scene singleton:
//   class CameraShake : public platform::Behaviour<CameraShake> {
//     static inline platform::PerEngine<CameraShake> instance;
// It publishes itself when created, by the rule its class keeps:
//   void CameraShake::Awake() { instance.Set(*this); }        // the latest wins
//   if (!_instance.Claim(*this)) { destroy the copy; }        // the first lives on
// and is reached through the engine it lives in:
//   if (auto* shake = CameraShake::instance.get(engine())) shake->Shake(0.15f, 0.2f);

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace platform {

template <class T>
class PerEngine {
 public:
  PerEngine() = default;
  PerEngine(const PerEngine&) = delete;
  PerEngine& operator=(const PerEngine&) = delete;

  // The live one of that engine; nullptr before it is created or once it is gone.
  T* get(const Engine& engine) const { return static_cast<T*>(engine.SingletonOf(this)); }
  // Publishes `target` in its own engine, replacing any earlier one.
  void Set(T& target) const { target.engine().SetSingleton(this, target); }
  // Publishes `target` unless another live one holds the place; true when it
  // is (now) the one.
  bool Claim(T& target) const {
    T* live = get(target.engine());
    if (live && live != &target) return false;
    Set(target);
    return true;
  }
};

}  // namespace platform
