#pragma once

// The behaviour base of every component and the lifecycle contract.
//
// Lifecycle, in the order the engine calls it:
//  - Awake():     once, when the component first becomes active in the
//                 hierarchy (at scene build, at AddComponent/Instantiate on an
//                 active object, or on the first activation of an inactive one).
//  - OnEnable():  right after Awake, and every time the object becomes active
//                 in the hierarchy again.
//  - OnDisable(): when the object stops being active in the hierarchy.
//  - Start():     once, on the first frame the component is active, before its
//                 first Update. A component awoken during a frame starts on the
//                 next one.
//  - Update():    every frame while active, in scene order.
//  - OnTriggerEnter2D(): when a trigger collider of this object starts to
//                 overlap another (after the animators of that frame).
// Nothing is destroyed under an iterator: destruction and scene loads take
// effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_info.h"

namespace platform {

class Engine;
class GameObject;
class Collider2D;

class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component& other) : Tracked(other), enabled(other.enabled) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  virtual const TypeInfo& Type() const = 0;
  // A copy for Instantiate; its object and lifecycle state are fresh.
  virtual std::unique_ptr<Component> Clone() const = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  bool IsActiveAndEnabled() const;

  // Named operations of this component (see TypeInfo). Unknown names are
  // reported as errors by the engine; they never crash.
  bool Call(std::string_view op);
  void Invoke(std::string_view op, float delaySeconds);
  void CancelInvoke();
  RoutineHandle StartCoroutine(Routine routine);

  bool enabled = true;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledInHierarchy_ = false;  // OnEnable was called and OnDisable not since
};

// CRTP base: gives a class its TypeInfo (from T::kTypeName and T::Bind) and its
// Clone. A class with nothing to register need not declare Bind.
template <class T, class Base = Component>
class Behaviour : public Base {
 public:
  const TypeInfo& Type() const override { return TypeInfoOf<T>(); }
  std::unique_ptr<Component> Clone() const override {
    if constexpr (std::is_copy_constructible_v<T>) {
      return std::make_unique<T>(static_cast<const T&>(*this));
    } else {
      return nullptr;
    }
  }
  static void Bind(Binder<T>& /*b*/) {}
};

}  // namespace platform
