// Walks every quest controller and checks what the battle and the steps need
// of their clips: a critical-hit window a person can hit before the player's
// blow lands, one restart of the clock after every exchange the player lives
// through and none by the opponent, one end of the battle after a fall, and
// an animated step that hands over once when it ends.
#include "scenes/quest_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "quest/battle/quest_battle_opponent.h"
#include "quest/battle/quest_battle_player.h"
#include "quest/flow/quest_screen_swipe.h"
#include "quest/flow/quest_screen_swipe_trigger.h"
#include "quest/flow/quest_transition_controller.h"
#include "quest/flow/quest_ui_animation_controller.h"
#include "quest/map/quest_pause_controller.h"

namespace {

using platform::AnimController;
using platform::AnimEvent;
using platform::AnimTransition;

// Returns a pointer into the controller's own list, or null when the name is unknown; it must not
// outlive the controller.
const platform::AnimState* StateNamed(const AnimController& c, const std::string& name) {
  const int i = c.IndexOf(name);
  return i < 0 ? nullptr : &c.States()[static_cast<std::size_t>(i)];
}

// The pointers refer to the clip's own events, in clip order, so the state has to stay alive while
// they are used.
std::vector<const AnimEvent*> Calls(const platform::AnimState& s, const std::string& op) {
  std::vector<const AnimEvent*> out;
  for (const auto& e : s.clip.events) {
    if (e.op == op) out.push_back(&e);
  }
  return out;
}

// The trigger each exchange state is entered by, and whether a fall leaves every state.
template <class Fighter>
std::vector<std::string> Problems(const AnimController& c, bool player) {
  // Problems are gathered and not asserted, so one run lists them all and a test can look for
  // expected ones.
  std::vector<std::string> problems = c.Validate();
  const auto& type = platform::TypeInfoOf<Fighter>();
  for (const auto& s : c.States()) {
    for (const auto& e : s.clip.events) {
      // An event names its operation as text, so the compiler cannot catch a misspelt one; the
      // fighter's type information can.
      if (!type.HasOperation(e.op)) problems.push_back(s.name + " calls unknown " + e.op);
    }
  }
  // Trigger names from all transitions together; the check below asks whether a name is used at
  // all, not which state it leads to.
  std::set<std::string> triggers;
  for (const auto& t : c.Transitions()) {
    for (const auto& cond : t.conditions) {
      if (cond.mode == platform::AnimCondition::Mode::kTrigger) triggers.insert(cond.param);
    }
  }
  for (const char* h : {"High", "Mid", "Low"}) {
    std::string lower = h;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // For High the three kinds give the states StrikeHigh, HitHigh and ClashHigh, entered on
    // attackhigh, hithigh and drawhigh.
    for (const auto& [kind, trigger] : {std::pair{"Strike", "attack"}, {"Hit", "hit"}, {"Clash", "draw"}}) {
      const std::string name = kind + std::string(h);
      const auto* s = StateNamed(c, name);
      if (!s) {
        problems.push_back("no state " + name);
        continue;
      }
      if (!triggers.count(trigger + lower)) problems.push_back("nothing enters on " + std::string(trigger) + lower);
      const auto resets = Calls(*s, "ResetTimer");
      // The count is tested first, so resets[0] is read only when it exists. In a 1.5 s clip the
      // reset may come from 1.4 s on.
      if (player && (resets.size() != 1 || resets[0]->time < s->clip.length - 0.1f)) {
        problems.push_back(name + ": the clock is not restarted once at its end");
      }
      if (!player && !resets.empty()) problems.push_back(name + ": the opponent restarts the clock");
      if (std::string(kind) == "Strike") {
        const auto deal = Calls(*s, "DealDamage");
        if (deal.size() != 1) {
          problems.push_back(name + ": not one blow");
          // Leaving here keeps deal[0] below from being read on an empty list.
          continue;
        }
        if (!player) continue;
        const auto open = Calls(*s, "ActivateCritButton"), close = Calls(*s, "DeactivateCritButton");
        if (open.size() != 1 || close.size() != 1) {
          problems.push_back(name + ": no critical-hit window");
          continue;
        }
        // A window from 0.5 s to 0.6 s gives 0.1 and fails, one from 0.3 s to 0.9 s gives 0.6 and
        // passes. A close before the open gives a negative length and fails the lower limit too.
        const float window = close[0]->time - open[0]->time;
        if (window < 0.4f || window > 0.8f) problems.push_back(name + ": a window of " + std::to_string(window) + " s");
        if (close[0]->time > deal[0]->time) problems.push_back(name + ": the window outlasts the blow");
      } else if (!Calls(*s, "DealDamage").empty()) {
        problems.push_back(name + ": deals damage");
      }
    }
  }
  const auto* die = StateNamed(c, "Die");
  if (!die || Calls(*die, "EndBattle").size() != 1) problems.push_back("the fall does not end the battle once");
  for (std::size_t i = 0; i < c.States().size(); ++i) {
    const auto& s = c.States()[i];
    // These two are the fall itself and the rest after it, so they need no way into Die.
    if (s.name == "Die" || s.name == "Down") continue;
    const bool falls = std::any_of(c.Transitions().begin(), c.Transitions().end(), [&](const AnimTransition& t) {
      // Only the first condition is compared, so dead has to come first on the transition into
      // Die.
      return t.from == static_cast<int>(i) && t.to == c.IndexOf("Die") && !t.conditions.empty() &&
             t.conditions[0].param == "dead";
    });
    if (!falls) problems.push_back(s.name + ": a fighter struck down there never falls");
  }
  // The resting state must carry no events at all, since a looping clip would fire them on each
  // pass.
  if (const auto* down = StateNamed(c, "Down"); !down || !down->clip.events.empty()) {
    problems.push_back("the fallen fighter's rest repeats events");
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

TEST(QuestClips, EveryFighterOnBothSidesMeetsTheBattlesNeeds) {
  for (scenes::Character ch : scenes::kAllCharacters) {
    const auto p = scenes::QuestFighterClips(ch, scenes::Side::kPlayer);
    const auto o = scenes::QuestFighterClips(ch, scenes::Side::kOpponent);
    const auto pp = Problems<quest::QuestBattlePlayer>(*p, true);
    const auto op = Problems<quest::QuestBattleOpponent>(*o, false);
    EXPECT_TRUE(pp.empty()) << p->Name() << Joined(pp);
    EXPECT_TRUE(op.empty()) << o->Name() << Joined(op);
    for (const char* h : {"TauntHigh", "TauntMid", "TauntLow"}) EXPECT_NE(o->IndexOf(h), -1) << h;
  }
}

// Feeds the walk a controller with known faults, to show that an empty list in the test above does
// not come from a walk that finds nothing.
TEST(QuestClips, TheWalkCatchesAWindowTooShortAndAMissingReset) {
  auto c = std::make_shared<AnimController>("Broken");
  c->State("Ready", 1, true).State("StrikeHigh", 1.5f).State("Die", 1).State("Down", 1, true);
  c->Event("StrikeHigh", 0.5f, "ActivateCritButton").Event("StrikeHigh", 0.6f, "DeactivateCritButton");
  c->Event("StrikeHigh", 0.8f, "DealDamage");
  // The sole transition: with no way into Die, the check for falling must report Ready.
  platform::WhenTrigger(c->Go("Ready", "StrikeHigh"), "attackhigh");
  const auto problems = Problems<quest::QuestBattlePlayer>(*c, true);
  // Matches part of a line, because the window message goes on with a measured number of seconds.
  auto has = [&](const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const auto& p) { return p.find(text) != p.npos; });
  };
  EXPECT_TRUE(has("StrikeHigh: a window of"));
  EXPECT_TRUE(has("StrikeHigh: the clock is not restarted"));
  EXPECT_TRUE(has("the fall does not end the battle once"));
  EXPECT_TRUE(has("Ready: a fighter struck down there never falls"));
  EXPECT_TRUE(has("no state HitMid"));
}

TEST(QuestClips, AnimatedStepsHandOverOnceAtTheirEnd) {
  const auto c = scenes::StepBannerClips("Banner", 1.5f);
  EXPECT_TRUE(c->Validate().empty());
  int calls = 0;
  for (const auto& s : c->States()) {
    for (const auto& e : s.clip.events) {
      // Both component types must offer the operation, so that the same clips can serve either.
      EXPECT_TRUE(platform::TypeInfoOf<quest::QuestUIAnimationController>().HasOperation(e.op));
      EXPECT_TRUE(platform::TypeInfoOf<quest::QuestScreenSwipe>().HasOperation(e.op));
      if (e.op != "NextStep") continue;
      ++calls;
      // Handing over earlier would cut the animation short.
      EXPECT_FLOAT_EQ(e.time, s.clip.length);
    }
    if (s.clip.loop) {
      // A looping clip would fire its events again on each pass.
      EXPECT_TRUE(s.clip.events.empty()) << s.name;
    }
  }
  // Counted across all states, so two clips cannot both hand over.
  EXPECT_EQ(calls, 1);
}

TEST(QuestClips, NodeIconsShowEachKindGlowingOrNot) {
  const auto c = scenes::NodeIconClips();
  EXPECT_TRUE(c->Validate().empty());
  for (const char* s : {"Minor", "Major", "Rest", "MinorGlow", "MajorGlow", "RestGlow"}) EXPECT_NE(c->IndexOf(s), -1);
  EXPECT_TRUE(scenes::LevelUpPanelClips()->Validate().empty());
}

}  // namespace
