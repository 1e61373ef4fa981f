/*
 * Builds an animation state machine from chained calls and checks the result. Events and
 * transitions find their states by name at the moment they are added, so the states must come
 * first. A wrong name does not stop the build: an event is dropped and noted in buildProblems_, a
 * transition keeps the index -2, and Validate reports both.
 */
#include "platform/anim/anim_controller.h"

namespace platform {

// If two states share a name, the first one added is found.
int AnimController::IndexOf(std::string_view state) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == state) return static_cast<int>(i);
  }
  return -2;  // never a valid index, never kAnyState
}

AnimController& AnimController::State(std::string name, float length, bool loop) {
  AnimState s;
  s.name = std::move(name);
  s.clip.length = length;
  s.clip.loop = loop;
  states_.push_back(std::move(s));
  return *this;
}

AnimController& AnimController::Event(std::string_view state, float time, std::string op) {
  int i = IndexOf(state);
  if (i >= 0) {
    states_[static_cast<std::size_t>(i)].clip.events.push_back({time, std::move(op)});
  } else {
    buildProblems_.push_back(name_ + ": event " + op + " for unknown state " + std::string(state));
  }
  return *this;
}

// The reference points into transitions_ and may dangle once another transition is added, so
// attach the conditions before that.
AnimTransition& AnimController::Go(std::string_view from, std::string_view to) {
  AnimTransition t;
  t.from = IndexOf(from);
  t.to = IndexOf(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

AnimTransition& AnimController::AnyGo(std::string_view to) {
  AnimTransition t;
  t.from = AnimTransition::kAnyState;
  t.to = IndexOf(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

AnimTransition& AnimController::After(std::string_view from, std::string_view to) {
  AnimTransition& t = Go(from, to);
  t.hasExitTime = true;
  t.exitTime = 1;
  return t;
}

std::vector<std::string> AnimController::Validate() const {
  std::vector<std::string> problems = buildProblems_;
  const int n = static_cast<int>(states_.size());
  if (n == 0) problems.push_back(name_ + ": no states");
  for (const auto& t : transitions_) {
    // Only -2 is wrong as a source, because -1 is kAnyState; a target has to be a real index.
    if (t.from == -2 || t.to < 0 || t.to >= n) problems.push_back(name_ + ": transition between unknown states");
  }
  for (const auto& s : states_) {
    for (const auto& e : s.clip.events) {
      // Both ends are allowed: in a clip of length 1, events at 0 and at 1 pass.
      if (e.time < 0 || e.time > s.clip.length) {
        problems.push_back(name_ + ": event " + e.op + " outside clip " + s.name);
      }
    }
  }
  return problems;
}

AnimTransition& When(AnimTransition& t, std::string param, bool value) {
  t.conditions.push_back({std::move(param), value ? AnimCondition::Mode::kIf : AnimCondition::Mode::kIfNot, 0});
  return t;
}

AnimTransition& WhenTrigger(AnimTransition& t, std::string param) {
  t.conditions.push_back({std::move(param), AnimCondition::Mode::kTrigger, 0});
  return t;
}

}  // namespace platform
