/*
 * Builds two animation state graphs in which timed events call operations by name and flags choose
 * the next clip. The master's graph loops: it waits out the countdown, judges the round, gives a
 * command and restarts the clock, until the tutorial is complete. A fighter's graph rests in a
 * stance, plays one exchange clip when a flag goes up, then returns to Idle or ends in Dead or
 * Victory, which nothing leaves. Many events sit exactly on their clip's end, so a clip's length
 * and its event times have to change together.
 */
#include "scenes/dojo_clips.h"

#include <string>
#include <vector>

#include "duel/vocabulary.h"

namespace scenes {

using platform::AnimController;
using platform::When;

std::shared_ptr<AnimController> DojoMasterClips() {
  auto c = std::make_shared<AnimController>("DojoMaster");
  c->State("Opening", 3.0f).State("Watch", 1.0f, true).State("Ready", 1.0f, true).State("Judge", 0.4f);
  c->State("Good", 2.0f).State("Baka", 2.0f).State("Instruct", 0.1f);
  c->State("CommandHigh", 2.0f).State("CommandMid", 2.0f).State("CommandLow", 2.0f).State("Spar", 2.0f);
  c->State("Closing", 4.0f).State("Farewell", 1.0f, true);

  // The first command comes with the greeting, and the clock starts right
  // after it instead of running out the long opening countdown.
  c->Event("Opening", 1.0f, "InstructionSound").Event("Opening", 1.0f, "Instruction");
  c->Event("Opening", 3.0f, "ResetTimer");
  c->After("Opening", "Watch");

  // One judgement per round, once the strike signal has come and gone.
  When(c->Go("Watch", "Ready"), "timerGo");
  // The wait takes two steps because timerGo is also down during the countdown: an edge straight
  // from Watch on the lowered flag would judge at once.
  When(c->Go("Ready", "Judge"), "timerGo", false);
  // Fires as the clip starts, which leaves the flags tested below 0.4 seconds to go up before the
  // fallback to Instruct is taken.
  c->Event("Judge", 0.0f, "RoundResults");
  When(c->Go("Judge", "Closing"), "tutorialComplete");
  When(c->Go("Judge", "Good"), "sayGood");
  When(c->Go("Judge", "Baka"), "sayBaka");
  c->After("Judge", "Instruct");  // nothing to judge (no attack chosen in sparring)

  c->Event("Good", 0.2f, "GoodSound");
  c->Event("Baka", 0.2f, "BakaSound");
  c->After("Good", "Instruct");
  c->After("Baka", "Instruct");

  // Instruction raises exactly one command or the invitation to spar.
  c->Event("Instruct", 0.0f, "Instruction");
  // Instruct has no After edge, so one of these four flags has to go up, or the master stays here
  // and the clock is not restarted.
  When(c->Go("Instruct", "CommandHigh"), "commandHigh");
  When(c->Go("Instruct", "CommandMid"), "commandMid");
  When(c->Go("Instruct", "CommandLow"), "commandLow");
  When(c->Go("Instruct", "Spar"), "saySpar");
  for (const char* s : {"CommandHigh", "CommandMid", "CommandLow", "Spar"}) {
    c->Event(s, 0.0f, "InstructionSound").Event(s, 2.0f, "ResetTimer");
    c->After(s, "Watch");
  }

  c->Event("Closing", 0.5f, "GoodSound").Event("Closing", 4.0f, "LoadMainMenu");
  c->After("Closing", "Farewell");
  return c;
}

std::shared_ptr<AnimController> DojoFighterClips(std::string name) {
  auto c = std::make_shared<AnimController>(std::move(name));
  std::vector<std::string> rest = {"Idle"};
  for (duel::Height h : duel::kHeights) rest.push_back(std::string("Taunt") + duel::WordsOf(h).title);
  for (const std::string& r : rest) c->State(r, 1.0f, true);
  c->State("Dead", 1.0f, true).State("Victory", 1.0f, true);

  using duel::FlagKind;
  using duel::FlagName;
  for (duel::Height h : duel::kHeights) {
    const duel::HeightWords& w = duel::WordsOf(h);
    const std::string H = w.title;
    c->State("Strike" + H, 1.2f).State("Clash" + H, 1.2f).State("Hit" + H, 1.2f);
    c->State("Die" + H, 1.6f).State("Finish" + H, 1.6f);

    // Strike and Hit both refresh the health at 0.6 seconds, so an attacker and a victim who start
    // together stay in step. ResetAttacks comes last, at 1.2: an exchange flag still up on the
    // return to Idle would start another clip.
    c->Event("Strike" + H, 0.3f, "SFXSwordSwoosh").Event("Strike" + H, 0.5f, "SFXHitBody");
    c->Event("Strike" + H, 0.6f, "UpdateHealthUI").Event("Strike" + H, 1.2f, "ResetAttacks");
    c->Event("Clash" + H, 0.35f, "SFXSwordClash").Event("Clash" + H, 1.2f, "ResetAttacks");
    c->Event("Hit" + H, 0.4f, "SFXFootStepWalking").Event("Hit" + H, 0.6f, "UpdateHealthUI");
    c->Event("Hit" + H, 1.2f, "ResetAttacks");
    // Die leaves the health refresh to the winner's Finish, whose 0.8 seconds falls just before
    // the body does at 0.9.
    c->Event("Die" + H, 0.9f, "SFXBodyFall").Event("Die" + H, 1.6f, w.deadOp);
    c->Event("Finish" + H, 0.1f, "SFXFootStepRunning").Event("Finish" + H, 0.3f, "SFXSwordSwoosh");
    c->Event("Finish" + H, 0.5f, "SFXHitBody").Event("Finish" + H, 0.8f, "UpdateHealthUI");
    c->Event("Finish" + H, 1.0f, "CrowdForWin").Event("Finish" + H, 1.6f, w.winOp);

    for (const std::string& r : rest) {
      // The fatal exchange first: its flags come with no others.
      When(c->Go(r, "Die" + H), FlagName(FlagKind::kHitDie, h));
      When(c->Go(r, "Finish" + H), FlagName(FlagKind::kAttackWin, h));
      When(c->Go(r, "Strike" + H), FlagName(FlagKind::kAttack, h));
      When(c->Go(r, "Clash" + H), FlagName(FlagKind::kDraw, h));
      When(c->Go(r, "Hit" + H), FlagName(FlagKind::kHit, h));
    }
    for (const char* s : {"Strike", "Clash", "Hit"}) c->After(s + H, "Idle");
    c->After("Die" + H, "Dead");
    c->After("Finish" + H, "Victory");
  }

  // The stance follows the taunt flags; no taunt is the plain idle.
  for (const std::string& from : rest) {
    for (duel::Height h : duel::kHeights) {
      const std::string to = std::string("Taunt") + duel::WordsOf(h).title;
      if (to != from) When(c->Go(from, to), duel::FlagName(duel::FlagKind::kTaunt, h));
    }
    if (from != "Idle") {
      // All the taunt conditions go on this one edge, so it opens only when every taunt flag is
      // down; a change of taunt uses the direct edges above and need not pass through Idle.
      auto& t = c->Go(from, "Idle");
      for (duel::Height h : duel::kHeights) When(t, duel::FlagName(duel::FlagKind::kTaunt, h), false);
    }
  }
  return c;
}

}  // namespace scenes
