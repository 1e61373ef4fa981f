/*
 * Builds the animation state machines of the quest, declaring states and timed events first and
 * then the transitions between them. Each call returns a new controller, shared as const once it
 * is finished. In a fighter, parameters choose a strike, hit or clash, events along the clip
 * trigger sounds and battle steps, and the clip's end leads back to the guard. The "dead" flag
 * breaks out of that cycle into a fall with no way back.
 */
#include "scenes/quest_clips.h"

#include <string>

namespace scenes {
namespace {

using platform::When;
using platform::WhenTrigger;

struct HeightNames {
  const char* param;  // "high"
  const char* state;  // "High"
};
// The lower-case word ends parameter names ("attackhigh"), the capitalised one state names
// ("StrikeHigh").
constexpr HeightNames kHeights[] = {{"high", "High"}, {"mid", "Mid"}, {"low", "Low"}};

// How a character moves: its exchange's length and when the blade lands.
struct Feel {
  float intro, exchange, impact;
};

// Times are in seconds. Each impact lies after kCritWindowCloses (0.75) and more than 0.3 before
// the exchange ends, so the window shuts before the blow and the last footstep still fits: Ibara's
// blow lands at 0.80, the step follows at 1.10 and the clip ends at 1.30.
Feel FeelOf(Character c) {
  switch (c) {
    case Character::kIbara:
      return {1.0f, 1.3f, 0.80f};
    case Character::kMai:
      return {1.2f, 1.4f, 0.85f};
    case Character::kNagatomo:
      return {1.5f, 1.6f, 0.90f};
    default:
      return {1.2f, 1.5f, 0.82f};
  }
}

}  // namespace

std::shared_ptr<const platform::AnimController> QuestFighterClips(Character ch, Side side) {
  const Feel f = FeelOf(ch);
  const bool player = side == Side::kPlayer;
  auto c =
      std::make_shared<platform::AnimController>(std::string("Quest") + CharacterName(ch) + (player ? "P1" : "P2"));
  c->State("Intro", f.intro);
  c->Event("Intro", 0.15f, "SFXFootStepWalking").Event("Intro", f.intro * 0.45f, "SFXFootStepWalking");
  c->Event("Intro", f.intro * 0.8f, "SFXDrawSword");
  c->State("Ready", 1.0f, true);
  for (const auto& h : kHeights) c->State(std::string("Taunt") + h.state, 1.0f, true);
  // The player's clips restart the clock when an exchange is over; the
  // opponent's only strike and fall.
  const float end = f.exchange - 0.05f;
  for (const auto& h : kHeights) {
    const std::string H = h.state;
    c->State("Strike" + H, f.exchange);
    c->Event("Strike" + H, 0.05f, "SFXFootStepRunning");
    if (player) {
      c->Event("Strike" + H, kCritWindowOpens, "ActivateCritButton");
      c->Event("Strike" + H, kCritWindowCloses, "DeactivateCritButton");
    }
    c->Event("Strike" + H, f.impact - 0.2f, "SFXSwordSwoosh").Event("Strike" + H, f.impact, "DealDamage");
    c->Event("Strike" + H, f.impact + 0.3f, "SFXFootStepWalking");
    c->State("Hit" + H, f.exchange);
    c->Event("Hit" + H, f.impact, "SFXHitBody").Event("Hit" + H, f.impact + 0.3f, "SFXFootStepWalking");
    c->State("Clash" + H, f.exchange);
    c->Event("Clash" + H, f.impact - 0.3f, "SFXSwordSwoosh").Event("Clash" + H, f.impact - 0.1f, "SFXSwordClash");
    if (player) {
      // An exchange of 1.5 gives 1.45 here, just before the clip returns to Ready.
      for (const char* kind : {"Strike", "Hit", "Clash"}) c->Event(kind + H, end, "ResetTimer");
    }
  }
  c->State("Die", 1.6f).Event("Die", 0.9f, "SFXBodyFall").Event("Die", 1.6f, "EndBattle");
  c->State("Down", 1.0f, true);

  // Without the condition, a fighter already dead when the intro ends could go to Ready instead of
  // falling.
  When(c->After("Intro", "Ready"), "dead", false);
  // A fighter struck down falls from wherever it stands, once.
  for (const auto& s : c->States()) {
    // Has to follow the state declarations, as a state added later would get no way to Die. Die
    // and Down are left out because "dead" stays set and would restart the fall.
    if (s.name != "Die" && s.name != "Down") When(c->Go(s.name, "Die"), "dead");
  }
  std::vector<std::string> guards = {"Ready"};
  for (const auto& h : kHeights) guards.push_back(std::string("Taunt") + h.state);
  for (const auto& g : guards) {
    for (const auto& h : kHeights) {
      const std::string p = h.param, H = h.state;
      WhenTrigger(c->Go(g, "Strike" + H), "attack" + p);
      WhenTrigger(c->Go(g, "Hit" + H), "hit" + p);
      WhenTrigger(c->Go(g, "Clash" + H), "draw" + p);
    }
    // The stance shown is the opponent's idle flag.
    for (const auto& h : kHeights) {
      const std::string to = std::string("Taunt") + h.state;
      // Skips a stance leading to itself. No stance returns to Ready when its flag clears; it
      // holds until another stance, an exchange or death.
      if (g != to) When(c->Go(g, to), std::string("idle") + h.param);
    }
  }
  for (const auto& h : kHeights) {
    // From Ready, an idle flag that is still set brings the stance back.
    for (const char* kind : {"Strike", "Hit", "Clash"}) c->After(kind + std::string(h.state), "Ready");
  }
  c->After("Die", "Down");
  return c;
}

std::shared_ptr<const platform::AnimController> NodeIconClips() {
  auto c = std::make_shared<platform::AnimController>("NodeIcon");
  const char* kinds[3][2] = {{"Minor", "minor"}, {"Major", "major"}, {"Rest", "rest"}};
  for (const auto& k : kinds) {
    c->State(k[0], 1.0f, true);
    c->State(std::string(k[0]) + "Glow", 1.0f, true);
  }
  for (const auto& k : kinds) {
    // The pair differs in "selectable", so one kind never matches both: "major" gives Major when
    // it is false and MajorGlow when it is true.
    When(When(c->AnyGo(k[0]), k[1]), "selectable", false);
    When(When(c->AnyGo(std::string(k[0]) + "Glow"), k[1]), "selectable");
  }
  return c;
}

std::shared_ptr<const platform::AnimController> LevelUpPanelClips() {
  auto c = std::make_shared<platform::AnimController>("LevelUpPanel");
  c->State("SlideIn", 0.4f).State("Shown", 1.0f, true).State("SlideOut", 0.4f).State("Gone", 1.0f, true);
  c->After("SlideIn", "Shown");
  // Reachable from any state, so a reward taken during SlideIn needn't wait for Shown.
  WhenTrigger(c->AnyGo("SlideOut"), "slideout");
  c->After("SlideOut", "Gone");
  return c;
}

std::shared_ptr<const platform::AnimController> StepBannerClips(const char* name, float seconds) {
  auto c = std::make_shared<platform::AnimController>(name);
  // Fires at the clip's full length; Done then loops without events, so NextStep isn't repeated.
  c->State("Show", seconds).Event("Show", seconds, "NextStep");
  c->State("Done", 1.0f, true);
  c->After("Show", "Done");
  return c;
}

}  // namespace scenes
