#include "scenes/menu_clips.h"

#include <string>

namespace scenes {

using platform::AnimController;
using platform::When;

std::shared_ptr<const AnimController> SplashClips() {
  auto c = std::make_shared<AnimController>("Splash");
  c->State("Splash", 3.0f).State("Hold", 1.0f, true);
  c->Event("Splash", kSplashMusicAt, "PlayMainMenuMusic");
  c->Event("Splash", 1.4f, "SFXSwordSwoosh");
  c->Event("Splash", kSplashHandOverAt, "TransitionToMainMenu");
  c->After("Splash", "Hold");
  return c;
}

std::shared_ptr<const AnimController> MainMenuFighterClips() {
  auto c = std::make_shared<AnimController>("MainMenuFighter");
  c->State("Idle", 1.6f, true).State("Combo01", 1.5f).State("Combo02", 1.5f).State("Combo03", 1.5f);
  // Combo 1: two cuts and a step back.
  c->Event("Combo01", 0.2f, "SFXSwordSwoosh").Event("Combo01", 0.6f, "SFXSwordSwoosh");
  c->Event("Combo01", 1.1f, "SFXFootStepWalking");
  // Combo 2: a lunge, a thrust and a step.
  c->Event("Combo02", 0.1f, "SFXFootStepRunning").Event("Combo02", 0.3f, "SFXFootStepRunning");
  c->Event("Combo02", 0.5f, "SFXSwordSwoosh").Event("Combo02", 1.2f, "SFXFootStepWalking");
  // Combo 3: three quick cuts.
  c->Event("Combo03", 0.2f, "SFXSwordSwoosh").Event("Combo03", 0.5f, "SFXSwordSwoosh");
  c->Event("Combo03", 0.8f, "SFXSwordSwoosh");
  for (const char* combo : {"Combo01", "Combo02", "Combo03"}) {
    std::string flag = combo;
    flag[0] = 'c';
    When(c->Go("Idle", combo), flag);
    // Back to idle once the combo has played and its flag is down.
    When(c->After(combo, "Idle"), flag, false);
  }
  return c;
}

std::shared_ptr<const AnimController> RulesCharacterClips(int page) {
  auto c = std::make_shared<AnimController>("RulesCharacter" + std::to_string(page));
  switch (page) {
    case 1:  // the duel: the fighter walks in and stands ready
      c->State("Ready", 2.0f, true);
      c->Event("Ready", 0.2f, "SFXFootStepWalking").Event("Ready", 0.7f, "SFXFootStepWalking");
      c->Event("Ready", 1.4f, "SFXDrawSword");
      break;
    case 2:  // taunts: three stances in turn
      c->State("Taunts", 3.0f, true);
      c->Event("Taunts", 0.1f, "SFXFootStepWalking").Event("Taunts", 1.1f, "SFXFootStepWalking");
      c->Event("Taunts", 2.1f, "SFXFootStepWalking");
      break;
    case 3:  // attacks: high, mid and low cuts
      c->State("Attacks", 3.0f, true);
      c->Event("Attacks", 0.3f, "SFXSwordSwoosh").Event("Attacks", 1.3f, "SFXSwordSwoosh");
      c->Event("Attacks", 2.3f, "SFXSwordSwoosh");
      break;
    case 4:  // the rule: a strike that lands and a clash at the same height
      c->State("Exchange", 3.0f, true);
      c->Event("Exchange", 0.2f, "SFXFootStepRunning").Event("Exchange", 0.5f, "SFXSwordSwoosh");
      c->Event("Exchange", 0.7f, "SFXHitBody").Event("Exchange", 2.0f, "SFXSwordClash");
      break;
    case 5:  // the tell: a blade drawn at the taunted height
      c->State("Tell", 2.5f, true);
      c->Event("Tell", 0.5f, "SFXDrawSword").Event("Tell", 1.5f, "SFXSwordSwoosh");
      break;
    case 6:  // difficulties: a run of bouts
      c->State("Bouts", 3.0f, true);
      c->Event("Bouts", 0.4f, "SFXSwordClash").Event("Bouts", 1.4f, "SFXSwordClash");
      c->Event("Bouts", 2.2f, "SFXHitBody");
      break;
    default:  // the last stand: one hit point, one fall
      c->State("LastStand", 3.0f, true);
      c->Event("LastStand", 0.4f, "SFXSwordSwoosh").Event("LastStand", 0.6f, "SFXHitBody");
      c->Event("LastStand", 1.2f, "SFXBodyFall");
      break;
  }
  return c;
}

std::shared_ptr<const AnimController> PoseClips(const std::string& pose) {
  auto c = std::make_shared<AnimController>("Menu" + pose);
  c->State(pose, 2.0f, true);
  return c;
}

std::shared_ptr<const AnimController> StandingClips() {
  auto c = std::make_shared<AnimController>("MenuStanding");
  c->State("Stand", 2.0f, true);
  return c;
}

}  // namespace scenes
