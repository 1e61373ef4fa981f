#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_controller.h"
#include "platform/engine/component.h"

namespace platform {

// Runs an AnimController on its object: named parameters, the current state
// and its time, and clip events that call the named operation on every
// component of this object that has it. The renderer reads the current state
// and its normalised time.
//
// Names are resolved once: the conditions' parameters when the controller is
// attached, the clip events' operations when the animator wakes on its object
// (an event no component has is reported then, as a button's unknown
// operation is). A frame looks nothing up by name.
class Animator : public Behaviour<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimController> controller);
  Animator(const Animator& other);

  void SetController(std::shared_ptr<const AnimController> controller);
  const AnimController* Controller() const { return controller_.get(); }

  // Parameters are created on first use. Index lookups let a caller that sets
  // the same parameters every frame resolve their names once.
  int ParamIndex(std::string_view name);
  enum class ParamKind { kBool, kFloat, kTrigger };
  void SetBool(int index, bool value) { Set(index, value ? 1.f : 0.f, ParamKind::kBool); }
  void SetBool(std::string_view name, bool value) { SetBool(ParamIndex(name), value); }
  void SetFloat(std::string_view name, float value) { Set(ParamIndex(name), value, ParamKind::kFloat); }
  void SetTrigger(std::string_view name) { Set(ParamIndex(name), 1.f, ParamKind::kTrigger); }
  void ResetTrigger(std::string_view name) { Set(ParamIndex(name), 0.f, ParamKind::kTrigger); }
  // The parameter as the driver prints it: true/false, or a float with 3 decimals; empty when unknown.
  std::string FormatParam(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParam(std::string_view name) const;

  const std::string& CurrentStateName() const;
  int CurrentState() const { return state_; }
  float StateTime() const { return stateTime_; }
  // Time into the current state over its clip's length (loops keep growing).
  float NormalizedTime() const;
  // How many states were entered since this animator began (tests, renderer).
  std::uint64_t StatesEntered() const { return entered_; }

  // The engine's animation step.
  void Advance(float dt);
  // Back to the default state at time 0 (an object shown again starts over).
  void Rewind();

  // Finds the clip events' operations before the first activation (the
  // engine does this for the hidden objects of a scene it loads), so that
  // showing the object in a frame looks nothing up. Nothing is reported
  // until it wakes.
  void FindEventTargets() {
    if (!eventsResolved_) ResolveEvents(false);
  }

  void Awake() override;
  void OnEnable() override { Rewind(); }

 private:
  struct Param {
    std::string name;
    float value = 0;
    ParamKind kind = ParamKind::kBool;
    // False while only the controller's conditions name it: such a parameter
    // reads as unknown until someone sets it.
    bool known = false;
  };
  void Set(int index, float value, ParamKind kind) {
    auto& p = params_[static_cast<std::size_t>(index)];
    p.value = value;
    p.kind = kind;
    p.known = true;
  }
  struct Target {
    Ref<Component> component;
    const TypeInfo::Operation* op;
  };

  int SlotOf(std::string_view name);
  void ResolveParams();
  // Finds, for every clip event, the components of this object that have its
  // operation; `report` names the events that none has.
  void ResolveEvents(bool report);
  void ReportEventsWithoutTargets();
  bool ConditionsHold(std::size_t transition) const;
  void ConsumeTriggers(std::size_t transition);
  void Enter(int state);
  void FireEvents(float from, float to, bool includeFrom);
  void Fire(std::size_t event);
  const Param* FindParam(std::string_view name) const;

  std::shared_ptr<const AnimController> controller_;
  std::vector<Param> params_;
  // [transition][condition]: the parameter slot each condition reads.
  std::vector<std::vector<int>> conditionSlots_;
  // [state][event]: the operations each clip event calls, and how many
  // components the object had when they were found (a component added later
  // is looked at again).
  std::vector<std::vector<std::vector<Target>>> eventTargets_;
  bool awake_ = false;
  bool eventsResolved_ = false;
  std::size_t componentsSeen_ = 0;
  int state_ = -1;
  float stateTime_ = 0;
  bool freshState_ = true;  // events at time 0 fire on the first advance
  std::uint64_t entered_ = 0;
};

}  // namespace platform
