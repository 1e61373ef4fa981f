/*
 * Plays a controller's states on one object and calls the clip events that fall due. Parameter
 * names and event operations are turned into tables ahead of time, and the frame step works from
 * those, rebuilding them when it finds the controller or the object's component list has changed
 * size. Advance picks the state, moves its time on and passes the stretch of time covered to
 * FireEvents, which calls Fire for the events inside it. An event's operation can change this
 * animator's state in the middle of that, so the firing code compares the state again before it
 * goes on.
 */
#include "platform/anim/animator.h"

#include <cmath>
#include <optional>

#include <boost/container/small_vector.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {

namespace {
const std::string kNoState;
}

// Only parameters are resolved here: finding event operations needs the game object's components,
// so that waits for Awake or FindEventTargets.
Animator::Animator(std::shared_ptr<const AnimController> controller) : controller_(std::move(controller)) {
  ResolveParams();
}

// A copy finds its operations on its own object when it wakes.
Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other),
      controller_(other.controller_),
      params_(other.params_),
      conditionSlots_(other.conditionSlots_) {}

// Parameters and their values carry over to the new controller. The rewind is needed because the
// current state is an index into the old controller's list.
void Animator::SetController(std::shared_ptr<const AnimController> controller) {
  controller_ = std::move(controller);
  ResolveParams();
  eventsResolved_ = false;
  eventTargets_.clear();
  if (awake_) ResolveEvents(true);
  Rewind();
}

int Animator::SlotOf(std::string_view name) {
  for (std::size_t i = 0; i < params_.size(); ++i) {
    if (params_[i].name == name) return static_cast<int>(i);
  }
  // Slots are only ever appended, so an index a caller got from ParamIndex stays valid when the
  // controller changes. The new slot stays unknown until ParamIndex or Set marks it.
  params_.push_back({std::string(name), 0});
  return static_cast<int>(params_.size() - 1);
}

void Animator::ResolveParams() {
  conditionSlots_.clear();
  if (!controller_) return;
  for (const auto& t : controller_->Transitions()) {
    auto& slots = conditionSlots_.emplace_back();
    for (const auto& c : t.conditions) slots.push_back(SlotOf(c.param));
  }
}

void Animator::Awake() {
  awake_ = true;
  // Targets found ahead of waking are kept if the component count still matches; they were found
  // without a report, so it is made now.
  if (eventsResolved_ && gameObject().components().size() == componentsSeen_) {
    ReportEventsWithoutTargets();
  } else {
    ResolveEvents(true);
  }
}

void Animator::ResolveEvents(bool report) {
  eventTargets_.clear();
  eventsResolved_ = true;
  componentsSeen_ = gameObject().components().size();
  if (!controller_) return;
  for (const auto& state : controller_->States()) {
    auto& perEvent = eventTargets_.emplace_back();
    for (const auto& event : state.clip.events) {
      auto& targets = perEvent.emplace_back();
      for (const auto& c : gameObject().components()) {
        if (const auto* op = c->Type().FindOperation(event.op)) targets.push_back({Ref<Component>(c.get()), op});
      }
    }
  }
  if (report) ReportEventsWithoutTargets();
}

void Animator::ReportEventsWithoutTargets() {
  if (!controller_) return;
  const auto& states = controller_->States();
  // Both loops are also bounded by the table, as the controller may have gained states or events
  // since it was built.
  for (std::size_t s = 0; s < states.size() && s < eventTargets_.size(); ++s) {
    const auto& events = states[s].clip.events;
    for (std::size_t e = 0; e < events.size() && e < eventTargets_[s].size(); ++e) {
      if (!eventTargets_[s][e].empty()) continue;
      engine().ReportError("animation event " + events[e].op + " of state " + states[s].name + " on " +
                           gameObject().name() + ": no component has that operation");
    }
  }
}

int Animator::ParamIndex(std::string_view name) {
  const int index = SlotOf(name);
  // Asking for the index is enough to make the parameter known, so HasParam is true from here on
  // even if no value was set.
  params_[static_cast<std::size_t>(index)].known = true;
  return index;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
  for (const auto& p : params_) {
    if (p.name == name) return p.known ? &p : nullptr;
  }
  return nullptr;
}

bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p ? p->value : 0;
}

std::string Animator::FormatParam(std::string_view name) const {
  const Param* p = FindParam(name);
  if (!p) return {};
  if (p->kind == ParamKind::kFloat) return FormatFieldValue(p->value);
  return p->value != 0 ? "true" : "false";
}

bool Animator::HasParam(std::string_view name) const { return FindParam(name) != nullptr; }

const std::string& Animator::CurrentStateName() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->States()[static_cast<std::size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  float len = controller_->States()[static_cast<std::size_t>(state_)].clip.length;
  // For a clip of length 2, a state time of 3 gives 1.5. A clip without length counts as played to
  // its end, which satisfies an exit time of 1 at once.
  return len > 0 ? stateTime_ / len : 1;
}

// Leaves no current state; the next Advance enters the default one, and StatesEntered counts it
// then. Parameters keep their values, so a pending trigger survives.
void Animator::Rewind() {
  state_ = -1;
  stateTime_ = 0;
  freshState_ = true;
}

// Conditions are joined by "and", so a transition with none always holds. The slot table must
// match the controller's transitions, which Advance checks before calling.
bool Animator::ConditionsHold(std::size_t transition) const {
  const auto& t = controller_->Transitions()[transition];
  const auto& slots = conditionSlots_[transition];
  for (std::size_t i = 0; i < t.conditions.size(); ++i) {
    const AnimCondition& c = t.conditions[i];
    // An unknown parameter reads as 0, as one never set.
    const float v = params_[static_cast<std::size_t>(slots[i])].value;
    switch (c.mode) {
      case AnimCondition::Mode::kIf:
      case AnimCondition::Mode::kTrigger:
        if (v == 0) return false;
        break;
      case AnimCondition::Mode::kIfNot:
        if (v != 0) return false;
        break;
      case AnimCondition::Mode::kGreater:
        if (!(v > c.threshold)) return false;
        break;
      case AnimCondition::Mode::kLess:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Runs only for the transition taken: a trigger tested by one that did not fire stays set for
// later frames.
void Animator::ConsumeTriggers(std::size_t transition) {
  const auto& t = controller_->Transitions()[transition];
  for (std::size_t i = 0; i < t.conditions.size(); ++i) {
    if (t.conditions[i].mode == AnimCondition::Mode::kTrigger)
      Set(conditionSlots_[transition][i], 0.f, ParamKind::kTrigger);
  }
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  freshState_ = true;
  ++entered_;
}

void Animator::Advance(float dt) {
  if (!controller_ || controller_->States().empty()) return;
  if (state_ < 0) Enter(controller_->DefaultState());

  // At most one transition a frame: any-state transitions first, then the
  // current state's. A frozen clock (time scale 0) takes none: the state
  // machine waits where it is until time moves again.
  const auto& transitions = controller_->Transitions();
  std::optional<std::size_t> taken;
  for (int pass = 0; pass < 2 && !taken && dt > 0; ++pass) {
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const AnimTransition& t = transitions[i];
      bool fromHere = pass == 0 ? t.from == AnimTransition::kAnyState : t.from == state_;
      if (!fromHere) continue;
      // Without this, an any-state transition whose bool stays true would restart its own target
      // every frame.
      if (t.to == state_ && !t.canTransitionToSelf) continue;
      // The time tested does not include this frame's dt. With length 1 and exit time 1, a step
      // from 0.95 to 1.05 still plays out here, end events included, and the transition can be
      // taken on the next Advance.
      if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
      // A controller grown after it was attached is resolved again.
      if (conditionSlots_.size() != transitions.size() || conditionSlots_[i].size() != t.conditions.size()) {
        ResolveParams();
      }
      if (!ConditionsHold(i)) continue;
      taken = i;
      break;
    }
  }
  if (taken) {
    ConsumeTriggers(*taken);
    Enter(transitions[*taken].to);
  }

  const AnimState& s = controller_->States()[static_cast<std::size_t>(state_)];
  const float before = stateTime_;
  const bool fresh = freshState_;
  // Cleared before any event fires, because an operation may call Rewind, which sets it again for
  // the next start.
  freshState_ = false;
  stateTime_ += dt * s.speed;
  // A state just entered still fires its events at time 0 while the clock is frozen.
  if (dt == 0 && !fresh) return;

  const float len = s.clip.length;
  if (!s.clip.loop || len <= 0) {
    // The end is clamped to the clip: at length 1, a step from 0.95 to 1.05 fires events after
    // 0.95 up to 1, and the next step, starting at 1.05, fires none. Looping clips without length
    // come here too, which keeps the division below from dividing by zero.
    FireEvents(before, std::min(stateTime_, std::max(len, 0.f)), fresh);
    return;
  }
  // A looping clip fires its events again on every pass.
  // Passes are counted, not found again from the time: floor(t / len) of a
  // pass's own end can round back into that pass and never move on.
  float from = before;
  bool includeFrom = fresh;
  // With length 1, a step from 0.9 to 2.3 fires (0.9, 1], then [0, 1], then [0, 0.3], each in clip
  // time.
  for (float pass = std::floor(from / len);; ++pass) {
    const int stateNow = state_;
    const float cycleStart = pass * len;
    const float cycleEnd = cycleStart + len;
    // Landing exactly on a pass's end goes round once more and fires the next pass's events at 0;
    // the next frame then excludes its starting point, so they do not fire twice.
    if (stateTime_ < cycleEnd) {
      FireEvents(from - cycleStart, stateTime_ - cycleStart, includeFrom);
      break;
    }
    FireEvents(from - cycleStart, len, includeFrom);
    // FireEvents reads the current state afresh, so carrying on after a change would apply this
    // clip's window to another state's events.
    if (state_ != stateNow || !gameObject().activeInHierarchy()) break;
    from = cycleEnd;
    includeFrom = true;
  }
}

// The window leaves out its start unless includeFrom is set, so an event on the boundary of two
// frames fires once. Events inside it fire in the order the clip lists them, not sorted by time.
void Animator::FireEvents(float from, float to, bool includeFrom) {
  if (!controller_ || state_ < 0) return;
  const int stateNow = state_;
  const auto& events = controller_->States()[static_cast<std::size_t>(state_)].clip.events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AnimEvent& e = events[i];
    bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
    if (!inside) continue;
    // An event may hide the object, destroy it or move to another state.
    if (!gameObject().activeInHierarchy() || gameObject().PendingDestroy() || state_ != stateNow) return;
    Fire(i);
  }
}

void Animator::Fire(std::size_t event) {
  // A component added to the object, or a controller grown, since the
  // operations were found: find them again.
  const auto s = static_cast<std::size_t>(state_);
  if (!eventsResolved_ || gameObject().components().size() != componentsSeen_ || s >= eventTargets_.size() ||
      event >= eventTargets_[s].size()) {
    // Reports events without a target only if this is the first search; a repeat caused by growth
    // stays silent.
    ResolveEvents(!eventsResolved_);
  }
  // A copy: an operation may add components to this object or change the
  // controller. An event has a target or two, so the copy stays off the heap.
  const auto& found = eventTargets_[s][event];
  const boost::container::small_vector<Target, 4> targets(found.begin(), found.end());
  for (const auto& t : targets) {
    if (Component* c = t.component.get()) (*t.op)(*c);
  }
}

}  // namespace platform
