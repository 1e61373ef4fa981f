// Walks every fighter controller and the tell's and checks what the round
// logic needs of the clips: the intro ends, every exchange that does not end
// the match clears its flags and restarts the clock, and every fatal one
// reaches its rest with exactly one call that settles the match, and stands
// up from it only once the flags that felled it (or crowned the winner) are
// cleared, as player one's stream does when it overrules the other device.
#include "scenes/fighter_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "duel/lie_tell.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"

namespace {

using platform::AnimCondition;
using platform::AnimController;
using platform::AnimTransition;

// Spelled as flag names begin; kHeightOps holds the same heights, in the same order, as operation
// names begin. Index 1 pairs the flag "midHitDie" with the operation "MidDead".
const char* kHeights[3] = {"high", "mid", "low"};
const char* kHeightOps[3] = {"High", "Mid", "Low"};

// Finds the round outcome that starts a transition by looking for a condition that requires one of
// the fifteen height and kind flags to be set. The whole name has to match, so "midHitDie" is not
// taken for "midHit". Conditions that require a flag to be clear are skipped, as they start no
// exchange.
std::string OutcomeOf(const AnimTransition& t) {
  for (const auto& c : t.conditions) {
    if (c.mode != AnimCondition::Mode::kIf) continue;
    for (const char* h : kHeights) {
      for (const char* kind : {"Draw", "Attack", "Hit", "HitDie", "AttackWin"}) {
        if (c.param == std::string(h) + kind) return c.param;
      }
    }
  }
  // Empty marks a transition that no outcome starts; the walker follows those, and Problems skips
  // them.
  return {};
}

bool Fatal(const std::string& outcome) { return outcome.ends_with("HitDie") || outcome.ends_with("AttackWin"); }

// The flag kind that keeps a fatal outcome's rest: the fall or the win.
std::string RestKind(const std::string& outcome) { return outcome.ends_with("HitDie") ? "Dead" : "AttackWon"; }

// A transition taken only once every flag of `kind` is clear.
bool OnlyWhenCleared(const AnimTransition& t, const std::string& kind) {
  // Three matches among exactly three conditions. An unconditional transition counts 0 and fails,
  // and so does one that adds a fourth condition.
  int cleared = 0;
  for (const auto& c : t.conditions) {
    if (c.mode != AnimCondition::Mode::kIfNot) return false;
    for (const char* h : kHeights) cleared += c.param == std::string(h) + kind ? 1 : 0;
  }
  return cleared == 3 && t.conditions.size() == 3;
}

// The walker leaves these transitions out, so that a path ends at the fall or the win. Followed,
// they would make a fatal exchange look as if it led back to a stance.
bool Overruled(const AnimTransition& t) { return OnlyWhenCleared(t, "Dead") || OnlyWhenCleared(t, "AttackWon"); }

// Walks the clips from a state by the transitions that no outcome starts,
// collecting the events each path is sure to fire.
class ClipWalker {
 public:
  explicit ClipWalker(const AnimController& c) : c_(c) {}

  // One way through the clips. The events are operation names in the order they were collected;
  // those of a stance where the path stops are not among them.
  struct Path {
    std::vector<std::string> events;
    int end = -1;               // the state the path stops at
    bool ready = false;         // it stopped where the next round's outcomes are taken
    bool loopedEvents = false;  // the resting state fires events forever
  };

  // Gives one path for each branch. A start that is itself a stance gives a single path without
  // events.
  std::vector<Path> From(int state) const {
    std::vector<Path> out;
    Walk(state, {}, {}, out);
    return out;
  }

  // A stance is a state with a transition of its own for a non-fatal outcome. Transitions from any
  // state do not count here, nor does a state whose outcomes are all fatal.
  bool Ready(int state) const {
    for (const auto& t : c_.Transitions()) {
      if (t.from == state && !OutcomeOf(t).empty() && !Fatal(OutcomeOf(t))) return true;
    }
    return false;
  }

 private:
  // The ways on from a state, including those open from any state. Their other conditions are not
  // evaluated, so the walk explores each one as if it could be taken. A transition back to the
  // same state is dropped, or a resting state would not be recognised as the end of its path.
  std::vector<const AnimTransition*> Edges(int state) const {
    std::vector<const AnimTransition*> edges;
    for (const auto& t : c_.Transitions()) {
      if ((t.from == state || t.from == AnimTransition::kAnyState) && OutcomeOf(t).empty() && !Overruled(t) &&
          t.to != state) {
        edges.push_back(&t);
      }
    }
    return edges;
  }

  // The events and the visited states are passed by value, so what one branch gathers does not
  // leak into its siblings.
  void Walk(int state, std::vector<std::string> events, std::set<int> seen, std::vector<Path>& out) const {
    // Coming back to a visited state ends the path, which keeps the recursion finite. A cycle that
    // holds no stance is recorded as not ready, and Problems reports it.
    if (Ready(state) || seen.count(state)) {
      out.push_back({events, state, Ready(state), false});
      return;
    }
    seen.insert(state);
    const auto& s = c_.States()[static_cast<std::size_t>(state)];
    const auto edges = Edges(state);
    // Nothing leads on, so this is a rest. A clip that plays once fires all its events; a looping
    // one would fire them again and again, so they are flagged and not added to the path.
    if (edges.empty()) {
      Path p{events, state, false, false};
      if (s.clip.loop) {
        p.loopedEvents = !s.clip.events.empty();
      } else {
        for (const auto& e : s.clip.events) p.events.push_back(e.op);
      }
      out.push_back(p);
      return;
    }
    for (const AnimTransition* t : edges) {
      // Leaving at the clip's end fires all its events; leaving at once only those at 0.
      const float leaveAt = t->hasExitTime ? t->exitTime * s.clip.length : 0.f;
      auto next = events;
      for (const auto& e : s.clip.events) {
        // With an exit time of 0.5 on a 2 s clip the state is left at 1.0 s: an event at 1.0
        // counts, one at 1.2 does not. The small margin absorbs float rounding for events placed
        // exactly at the exit.
        if (e.time <= leaveAt + 1e-5f) next.push_back(e.op);
      }
      Walk(t->to, next, seen, out);
    }
  }

  // Held by reference, so the controller has to outlive the walker.
  const AnimController& c_;
};

int Count(const std::vector<std::string>& events, const std::string& op) {
  return static_cast<int>(std::count(events.begin(), events.end(), op));
}

// Everything this controller gets wrong; empty when it meets every requirement.
template <class Fighter>
std::vector<std::string> Problems(const AnimController& c) {
  std::vector<std::string> problems = c.Validate();
  const ClipWalker walker(c);
  const auto& type = platform::TypeInfoOf<Fighter>();
  for (const auto& s : c.States()) {
    for (const auto& e : s.clip.events) {
      // Clips name their operations as text, so a misspelt one shows up only by looking it up in
      // the fighter's type information.
      if (!type.HasOperation(e.op)) problems.push_back(s.name + " calls unknown " + e.op);
    }
  }
  // Each path out of the default state has to pass, so a branch that skips the end of the intro is
  // caught even when another branch has it.
  for (const auto& path : walker.From(c.DefaultState())) {
    if (!path.ready) problems.push_back("the intro never reaches a stance");
    if (Count(path.events, "EndIntroAnimation") != 1) problems.push_back("the intro does not end once");
  }
  std::set<std::string> entered;
  for (const auto& t : c.Transitions()) {
    const std::string outcome = OutcomeOf(t);
    if (outcome.empty()) continue;
    entered.insert(outcome);
    const auto& target = c.States()[static_cast<std::size_t>(t.to)];
    const std::string where = outcome + " -> " + target.name;
    // Measures the clip the outcome enters, not the clips that follow it on the way back to the
    // stance.
    if (!Fatal(outcome) && (target.clip.length < 1.0f || target.clip.length > 2.0f)) {
      problems.push_back(where + ": an exchange lasts 1-2 s");
    }
    for (const auto& path : walker.From(t.to)) {
      const auto& ev = path.events;
      if (!Fatal(outcome)) {
        if (!path.ready) problems.push_back(where + ": never back to a stance");
        // ResetAttacks counts for the clock and for the flags. Without it a path needs both
        // ResetTimer and ResetBools, one for each check.
        if (Count(ev, "ResetAttacks") + Count(ev, "ResetTimer") == 0)
          problems.push_back(where + ": clock not restarted");
        if (Count(ev, "ResetAttacks") + Count(ev, "ResetBools") == 0) problems.push_back(where + ": flags not cleared");
        if (Count(ev, "LoadMatchResults") != 0) problems.push_back(where + ": leaves a match that goes on");
        // The checks below are for fatal outcomes.
        continue;
      }
      // Cuts at the first capital H or A: "midHitDie" gives "mid" and "highAttackWin" gives
      // "high". The small h of "high" does not match. Only fatal outcomes get here, so a capital D
      // need not be looked for.
      const std::string height = outcome.substr(0, outcome.find_first_of("HA"));
      const int i = height == "high" ? 0 : height == "mid" ? 1 : 2;
      // "midHitDie" asks for MidDead and "lowAttackWin" for LowWin.
      const std::string clear = std::string(kHeightOps[i]) + (outcome.ends_with("HitDie") ? "Dead" : "Win");
      if (path.ready) problems.push_back(where + ": a fatal exchange goes back to a stance");
      if (path.loopedEvents) problems.push_back(where + ": its rest repeats events");
      if (Count(ev, clear) == 0) problems.push_back(where + ": " + clear + " not called");
      // Events of a looping rest are not in this count, which is why the looped events are checked
      // separately above.
      if (Count(ev, "LoadMatchResults") != 1) {
        problems.push_back(where + ": " + std::to_string(Count(ev, "LoadMatchResults")) + " LoadMatchResults");
      }
      if (Count(ev, "ResetAttacks") + Count(ev, "ResetTimer") != 0) problems.push_back(where + ": restarts the clock");
      bool risesWhenOverruled = false;
      for (const auto& back : c.Transitions()) {
        // The way up has to start at the very state where the path rests, lead straight to a
        // stance, and wait for the right kind of flag: a winner's rest that watches the Dead flags
        // does not pass.
        risesWhenOverruled = risesWhenOverruled || (back.from == path.end && walker.Ready(back.to) &&
                                                    OnlyWhenCleared(back, RestKind(outcome)));
      }
      if (!risesWhenOverruled) problems.push_back(where + ": its rest stays when the " + RestKind(outcome) + " flags clear");
    }
  }
  // The loop above sees only the transitions that exist, so an outcome without one would go
  // unnoticed. This asks for all fifteen, three heights by five kinds.
  for (const char* h : kHeights) {
    for (const char* kind : {"Draw", "Attack", "Hit", "HitDie", "AttackWin"}) {
      if (!entered.count(std::string(h) + kind)) problems.push_back(std::string("no clip for ") + h + kind);
    }
  }
  std::set<std::string> ops;
  for (const auto& s : c.States()) {
    for (const auto& e : s.clip.events) ops.insert(e.op);
  }
  for (const char* relay : {"SFXSwordClash", "SFXHitBody", "SFXFootStepWalking", "SFXFootStepRunning", "SFXSwordSwoosh",
                            "SFXDrawSword", "SFXBodyFall", "UpdateHealthUI", "CrowdForWin"}) {
    // One call anywhere in the controller is enough; which clip makes it is not checked.
    if (!ops.count(relay)) problems.push_back(std::string("no clip calls ") + relay);
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

TEST(FighterClips, EveryCharacterOnBothSidesMeetsTheRoundRequirements) {
  for (scenes::Character ch : scenes::kAllCharacters) {
    const auto p1 = scenes::FighterClips(ch, scenes::Side::kPlayer);
    const auto p2 = scenes::FighterClips(ch, scenes::Side::kOpponent);
    // The list is built a second time only for the message of a failed check.
    EXPECT_TRUE(Problems<duel::PlayerOneController>(*p1).empty())
        << p1->Name() << Joined(Problems<duel::PlayerOneController>(*p1));
    EXPECT_TRUE(Problems<duel::PlayerTwoController>(*p2).empty())
        << p2->Name() << Joined(Problems<duel::PlayerTwoController>(*p2));
    EXPECT_NE(p1->Name(), p2->Name());
  }
}

TEST(FighterClips, CharactersMoveDifferently) {
  // A set drops equal values, so two characters with the same clip length leave fewer than five
  // entries and fail the counts below.
  std::set<float> intros, exchanges;
  for (scenes::Character ch : scenes::kAllCharacters) {
    const auto c = scenes::FighterClips(ch, scenes::Side::kPlayer);
    intros.insert(c->States()[static_cast<std::size_t>(c->IndexOf("Intro"))].clip.length);
    exchanges.insert(c->States()[static_cast<std::size_t>(c->IndexOf("ClashMid"))].clip.length);
  }
  EXPECT_EQ(intros.size(), 5u);
  EXPECT_EQ(exchanges.size(), 5u);
  // The intro ends inside the three-second lead-in of the first round.
  EXPECT_LT(*intros.rbegin(), 3.0f);
}

// Checks the checker: a controller with known faults has to produce the matching messages, or an
// empty list in the test above would prove little.
TEST(FighterClips, TheWalkerCatchesBrokenClips) {
  using platform::When;
  auto broken = std::make_shared<AnimController>("Broken");
  broken->State("Intro", 1.0f)
      .State("Ready", 1.0f, true)
      .State("Clash", 1.2f)
      .State("Die", 1.5f)
      .State("Down", 1, true);
  // The intro does reach a stance, as Ready takes midDraw, but fires no EndIntroAnimation, so just
  // the second intro message is expected.
  When(broken->After("Intro", "Ready"), "introAnimation", false);
  When(broken->Go("Ready", "Clash"), "midDraw");
  When(broken->Go("Ready", "Die"), "midHitDie");
  broken->After("Clash", "Ready");
  broken->After("Die", "Down");
  // Two calls that settle the match and no MidDead. Down has no way out either, so the fall stays
  // even when its flags are cleared.
  broken->Event("Die", 1.5f, "LoadMatchResults").Event("Die", 1.5f, "LoadMatchResults");
  const auto problems = Problems<duel::PlayerOneController>(*broken);
  auto has = [&](const std::string& text) {
    // Matches part of a message, so the expectations need not repeat its full wording.
    return std::any_of(problems.begin(), problems.end(), [&](const auto& p) { return p.find(text) != p.npos; });
  };
  EXPECT_TRUE(has("the intro does not end once"));
  EXPECT_TRUE(has("midDraw -> Clash: clock not restarted"));
  EXPECT_TRUE(has("midDraw -> Clash: flags not cleared"));
  EXPECT_TRUE(has("midHitDie -> Die: MidDead not called"));
  EXPECT_TRUE(has("midHitDie -> Die: 2 LoadMatchResults"));
  EXPECT_TRUE(has("midHitDie -> Die: its rest stays when the Dead flags clear"));
  EXPECT_TRUE(has("no clip for highAttack"));
}

TEST(FighterClips, TheTellDrawsItsSwordAndHidesItself) {
  const auto c = scenes::TellClips();
  EXPECT_TRUE(c->Validate().empty());
  const auto& type = platform::TypeInfoOf<duel::lie_tell>();
  ASSERT_EQ(c->States().size(), 1u);
  const auto& clip = c->States()[0].clip;
  EXPECT_FALSE(clip.loop);
  ASSERT_FALSE(clip.events.empty());
  bool draws = false;
  // Starts below zero so that an event at 0 s counts. On equal times the event listed later wins.
  float last = -1;
  std::string lastOp;
  for (const auto& e : clip.events) {
    EXPECT_TRUE(type.HasOperation(e.op)) << e.op;
    draws = draws || e.op == "SFXDrawSword";
    if (e.time >= last) {
      last = e.time;
      lastOp = e.op;
    }
  }
  EXPECT_TRUE(draws);
  EXPECT_EQ(lastOp, "DeactivateSceneObject");
  // Hiding any earlier would cut the clip short.
  EXPECT_FLOAT_EQ(last, clip.length);
}

}  // namespace
