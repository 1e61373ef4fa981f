#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Animation state machine data, written in scenes/ as scene data.
struct AnimEvent {
  float time = 0;  // seconds into the clip
  std::string op;  // operation called on every component of the object that has it
};

struct AnimClip {
  float length = 1;
  bool loop = false;
  std::vector<AnimEvent> events;
};

struct AnimCondition {
  enum class Mode { kIf, kIfNot, kTrigger, kGreater, kLess };
  std::string param;
  Mode mode = Mode::kIf;
  float threshold = 0;
};

struct AnimTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimCondition> conditions;
  // Waits until the source clip has played to `exitTime` (normalised; 1 = its end).
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;
};

struct AnimState {
  std::string name;
  AnimClip clip;
  float speed = 1;
};

class AnimController {
 public:
  explicit AnimController(std::string name = {}) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const std::vector<AnimState>& States() const { return states_; }
  const std::vector<AnimTransition>& Transitions() const { return transitions_; }
  int DefaultState() const { return defaultState_; }
  int IndexOf(std::string_view state) const;

  // Building, in the style of scene data. The first state added is the default.
  AnimController& State(std::string name, float length, bool loop = false);
  AnimController& Event(std::string_view state, float time, std::string op);
  // A transition that fires as soon as every condition holds.
  AnimTransition& Go(std::string_view from, std::string_view to);
  // A transition from any state.
  AnimTransition& AnyGo(std::string_view to);
  // A transition taken when the source clip has played to its end (and the conditions hold).
  AnimTransition& After(std::string_view from, std::string_view to);
  void SetDefault(std::string_view state) { defaultState_ = IndexOf(state); }

  // Problems a reviewer would catch: transitions to unknown states, events
  // outside their clip. Empty when the controller is sound.
  std::vector<std::string> Validate() const;

 private:
  std::string name_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> transitions_;
  int defaultState_ = 0;
  std::vector<std::string> buildProblems_;
};

// Fluent conditions on a transition.
AnimTransition& When(AnimTransition& t, std::string param, bool value = true);
AnimTransition& WhenTrigger(AnimTransition& t, std::string param);

}  // namespace platform
