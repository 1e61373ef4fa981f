#include "scenes/fighter_clips.h"

#include <string>
#include <vector>

#include "duel/vocabulary.h"

namespace scenes {
namespace {

using platform::When;

// How a character moves: the lengths of its clips and when its blade lands.
// An exchange lasts 1-2 s; the intro ends well inside the 3 s lead-in.
struct Feel {
  float intro;     // walk in and draw
  float exchange;  // a clash, a landed strike or a hit taken
  float impact;    // when the blades meet within an exchange
  float dying;     // the fatal hit and the fall
  float finish;    // the finishing blow
  float rest;      // lying still, or standing in triumph, before the results
  int introSteps;  // footsteps of the walk in
};

Feel FeelOf(Character c) {
  switch (c) {
    case Character::kHitori:
      return {2.0f, 1.4f, 0.45f, 1.6f, 1.5f, 1.2f, 4};  // balanced
    case Character::kIbara:
      return {1.6f, 1.2f, 0.35f, 1.4f, 1.3f, 1.0f, 5};  // quick, light steps
    case Character::kMai:
      return {1.8f, 1.3f, 0.50f, 1.7f, 1.4f, 1.2f, 4};  // flowing, late cut
    case Character::kNagatomo:
      return {2.4f, 1.6f, 0.60f, 1.9f, 1.8f, 1.4f, 3};  // heavy, slow steps
    case Character::kDummy:
      return {1.2f, 1.0f, 0.30f, 1.2f, 1.0f, 1.0f, 2};  // stiff
  }
  return {2.0f, 1.4f, 0.45f, 1.6f, 1.5f, 1.2f, 4};
}

using duel::FlagKind;
using duel::FlagName;
using duel::kHeights;
using duel::WordsOf;

// The taunt stances' states, "TauntHigh" for the high one.
std::string TauntState(duel::Height h) { return std::string("Taunt") + WordsOf(h).title; }

void AddExchangeStates(platform::AnimController& c, const Feel& f, duel::Height h) {
  const std::string H = WordsOf(h).title;
  const float end = f.exchange - 0.05f;  // the reset lands just before the clip ends

  c.State("Clash" + H, f.exchange);
  c.Event("Clash" + H, 0.1f, "SFXSwordSwoosh").Event("Clash" + H, f.impact, "SFXSwordClash");
  c.Event("Clash" + H, f.impact + 0.35f, "SFXFootStepWalking").Event("Clash" + H, end, "ResetAttacks");

  c.State("Strike" + H, f.exchange);
  c.Event("Strike" + H, 0.05f, "SFXFootStepRunning").Event("Strike" + H, f.impact - 0.15f, "SFXFootStepRunning");
  c.Event("Strike" + H, f.impact - 0.1f, "SFXSwordSwoosh").Event("Strike" + H, f.impact + 0.05f, "UpdateHealthUI");
  c.Event("Strike" + H, f.impact + 0.4f, "SFXFootStepWalking").Event("Strike" + H, end, "ResetAttacks");

  c.State("Hit" + H, f.exchange);
  c.Event("Hit" + H, f.impact, "SFXHitBody").Event("Hit" + H, f.impact + 0.35f, "SFXFootStepWalking");
  c.Event("Hit" + H, end, "ResetAttacks");

  const std::string dead = WordsOf(h).deadOp;
  c.State("Die" + H, f.dying);
  c.Event("Die" + H, f.impact, "SFXHitBody").Event("Die" + H, f.dying * 0.7f, "SFXBodyFall");
  c.Event("Die" + H, f.dying, dead);

  const std::string win = WordsOf(h).winOp;
  c.State("Finish" + H, f.finish);
  c.Event("Finish" + H, 0.05f, "SFXFootStepRunning").Event("Finish" + H, f.impact - 0.1f, "SFXSwordSwoosh");
  c.Event("Finish" + H, f.impact + 0.05f, "UpdateHealthUI").Event("Finish" + H, f.finish, win);
}

}  // namespace

const char* CharacterName(Character c) {
  switch (c) {
    case Character::kHitori:
      return "hitori";
    case Character::kIbara:
      return "ibara";
    case Character::kMai:
      return "mai";
    case Character::kNagatomo:
      return "nagatomo";
    case Character::kDummy:
      return "dummy";
  }
  return "hitori";
}

std::shared_ptr<const platform::AnimController> FighterClips(Character ch, Side side) {
  const Feel f = FeelOf(ch);
  auto c = std::make_shared<platform::AnimController>(std::string(CharacterName(ch)) +
                                                      (side == Side::kPlayer ? "P1" : "P2"));
  c->State("Intro", f.intro);
  c->Event("Intro", 0, "UpdateHealthUI");
  for (int i = 0; i < f.introSteps; ++i) {
    c->Event("Intro", 0.2f + i * (f.intro * 0.55f / static_cast<float>(f.introSteps)), "SFXFootStepWalking");
  }
  c->Event("Intro", f.intro * 0.75f, "SFXDrawSword").Event("Intro", f.intro, "EndIntroAnimation");

  std::vector<std::string> stances = {"Ready"};
  for (duel::Height h : kHeights) stances.push_back(TauntState(h));
  for (const std::string& s : stances) c->State(s, 1.0f, true);
  for (duel::Height h : kHeights) AddExchangeStates(*c, f, h);

  // After the fatal exchange: down for good, or the triumph; each ends with
  // the one call that settles the match.
  c->State("Fallen", f.rest).Event("Fallen", 0.15f, "SFXBodyFall").Event("Fallen", f.rest, "LoadMatchResults");
  c->State("Down", 1.0f, true);
  c->State("Triumph", f.rest).Event("Triumph", 0, "CrowdForWin").Event("Triumph", f.rest, "LoadMatchResults");
  c->State("Victory", 1.0f, true);

  When(c->After("Intro", "Ready"), duel::kIntroParam, false);
  for (const std::string& s : stances) {
    // Outcomes first: a round resolved in any stance plays at once.
    for (duel::Height h : kHeights) {
      const std::string H = WordsOf(h).title;
      When(c->Go(s, "Clash" + H), FlagName(FlagKind::kDraw, h));
      When(c->Go(s, "Strike" + H), FlagName(FlagKind::kAttack, h));
      When(c->Go(s, "Hit" + H), FlagName(FlagKind::kHit, h));
      When(c->Go(s, "Die" + H), FlagName(FlagKind::kHitDie, h));
      When(c->Go(s, "Finish" + H), FlagName(FlagKind::kAttackWin, h));
    }
    for (duel::Height h : kHeights) When(c->Go(s, TauntState(h)), FlagName(FlagKind::kTaunt, h));
    auto& untaunted = c->Go(s, "Ready");
    for (duel::Height h : kHeights) When(untaunted, FlagName(FlagKind::kTaunt, h), false);
  }
  for (duel::Height h : kHeights) {
    const std::string H = WordsOf(h).title;
    for (const char* kind : {"Clash", "Strike", "Hit"}) c->After(kind + H, "Ready");
    c->After("Die" + H, "Fallen");
    c->After("Finish" + H, "Triumph");
  }
  c->After("Fallen", "Down");
  c->After("Triumph", "Victory");
  // Online, the other device's own resolution can fell a fighter that
  // player one's device keeps standing; once player one's stream has cleared
  // the flags, the fighter takes its stance again and the duel goes on there
  // too. Nothing else clears them, so a match that did end rests for good.
  auto& risen = c->Go("Down", "Ready");
  auto& unbeaten = c->Go("Victory", "Ready");
  for (duel::Height h : kHeights) {
    When(risen, FlagName(FlagKind::kDead, h), false);
    When(unbeaten, FlagName(FlagKind::kAttackWon, h), false);
  }
  return c;
}

std::shared_ptr<const platform::AnimController> TellClips() {
  auto c = std::make_shared<platform::AnimController>("Tell");
  c->State("Tell", 0.8f).Event("Tell", 0.05f, "SFXDrawSword").Event("Tell", 0.8f, "DeactivateSceneObject");
  return c;
}

std::shared_ptr<const platform::AnimController> ClockClips() {
  auto c = std::make_shared<platform::AnimController>("Clock");
  const std::pair<const char*, const char*> stages[] = {{"LeadIn", "timer00"}, {"Five", "timer05"}, {"Four", "timer04"},
                                                        {"Three", "timer03"},  {"Two", "timer02"},  {"One", "timer01"},
                                                        {"Strike", "timerGo"}};
  for (const auto& [state, param] : stages) c->State(state, 1.0f, true);
  for (const auto& [state, param] : stages) When(c->AnyGo(state), param);
  return c;
}

}  // namespace scenes
