/*
 * Runs the dojo's six lessons in a fixed order, then sparring until the dummy's health is used up.
 * Update counts the clock down, derives the stage flags from it and pushes the flags to the
 * animator. The round's steps are operations registered by name in Bind: Instruction gives the
 * command of the first open objective, RoundResults judges the round once, and ResetTimer opens
 * the next. The objective flags tie it together, since they select the lesson, the visible
 * controls and the dummy's stance.
 */
#include "tutorial/tutorial_master.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "core/sound_cue_relays.h"
#include "duel/fighter_flags.h"
#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"
#include "tutorial/dojo_ambience.h"
#include "tutorial/tutorial_dummy.h"
#include "tutorial/tutorial_player_one.h"

namespace tutorial {
namespace {

using duel::FlagKind;
using duel::Height;

using duel::kHeights;

// What each lesson commands, and for the three attack lessons the dummy's
// fixed attack that the commanded one beats.
struct Lesson {
  Height height;
  bool attack;  // an attack lesson; otherwise a taunt lesson
  // Read only for attack lessons, as the height of the hit flag raised on the dummy.
  Height dummyAttack;
};
// Indexed by objective number minus one, so objective 4, the high taunt, is entry 3.
constexpr Lesson kLessons[6] = {
    {Height::kHigh, true, Height::kLow},   {Height::kMid, true, Height::kHigh}, {Height::kLow, true, Height::kMid},
    {Height::kHigh, false, Height::kHigh}, {Height::kMid, false, Height::kMid}, {Height::kLow, false, Height::kLow},
};

// Paired by position with the values in PushParams: a name added or moved here needs the same
// change there.
constexpr const char* kParams[14] = {"timer00", "timer05", "timer04",     "timer03",         "timer02",
                                     "timer01", "timerGo", "commandHigh", "commandMid",      "commandLow",
                                     "sayGood", "sayBaka", "saySpar",     "tutorialComplete"};

}  // namespace

// `n` runs from 1 to 6. The 0 that FirstOpenObjective gives when nothing is open would index
// before the array, so RoundResults sends that case to sparring instead.
bool& TutorialMaster::Objective(int n) {
  bool* objectives[6] = {&tutorialObjectiveOneCompleted,   &tutorialObjectiveTwoCompleted,
                         &tutorialObjectiveThreeCompleted, &tutorialObjectiveFourCompleted,
                         &tutorialObjectiveFiveCompleted,  &tutorialObjectiveSixCompleted};
  return *objectives[n - 1];
}

// Gives the 1-based number of the earliest objective still open, or 0 when all six are done. With
// the first two completed the result is 3, whatever the later flags say.
int TutorialMaster::FirstOpenObjective() const {
  const bool done[6] = {tutorialObjectiveOneCompleted,  tutorialObjectiveTwoCompleted,  tutorialObjectiveThreeCompleted,
                        tutorialObjectiveFourCompleted, tutorialObjectiveFiveCompleted, tutorialObjectiveSixCompleted};
  for (int i = 0; i < 6; ++i) {
    if (!done[i]) return i + 1;
  }
  return 0;
}

void TutorialMaster::Start() {
  core::PlayRandomCuePlain(engine(), core::Cue::kDojo);
  countdown = kOpeningCountdown;
  // Shows the first lesson's command from the start, without an Instruction call; it stays up
  // until timer05 clears it.
  commandHigh = true;
  PlayerOneCurrentHealth = PlayerOneMaxHealth;
  PlayerTwoCurrentHealth = PlayerTwoMaxHealth;
  // The Dummy is earned on the visit after the one that finished the tutorial.
  if (auto* gm = core::GameManager::_instance.get(engine()); gm && gm->tutorialCompleted && !gm->dummyUnlocked) {
    gm->dummyUnlocked = true;
    engine().settings().SetInt("dummyUnlocked", 1);
  }
}

void TutorialMaster::Update() {
  // Runs before the countdown moves, so the animator receives the stage flags worked out in the
  // previous update.
  PushParams();
  ShowControls();
  if (!P1) P1 = engine().FindFirst<TutorialPlayerOne>();
  if (!P2) P2 = engine().FindFirst<TutorialDummy>();
  countdown -= engine().deltaTime();
  ComputeStageFlags();
}

void TutorialMaster::ShowControls() {
  // Objectives 1 to 3 show the attack bar alone, 4 to 6 the taunt bar alone, and sparring shows
  // both.
  const bool attacks = !tutorialObjectiveThreeCompleted || tutorialObjectiveSixCompleted;
  const bool taunts = tutorialObjectiveThreeCompleted;
  if (auto* bar = attackBar.get()) bar->SetActive(attacks);
  if (auto* bar = tauntBar.get()) bar->SetActive(taunts);
}

void TutorialMaster::ComputeStageFlags() {
  // The duel's windows, except that the dojo has no lead-in and the strike
  // signal ends when the countdown does.
  const duel::StageFlags f = duel::StageFor(countdown, -1.0f);
  timer05 = f.timer05;
  timer04 = f.timer04;
  timer03 = f.timer03;
  timer02 = f.timer02;
  timer01 = f.timer01;
  timerGo = f.timerGo && countdown > 0;
  // Repeated on every update of the timer05 window, so a command given during it would not last.
  if (timer05) commandHigh = commandMid = commandLow = false;
}

void TutorialMaster::PushParams() {
  const bool values[14] = {timer00,     timer05,    timer04,    timer03, timer02, timer01, timerGo,
                           commandHigh, commandMid, commandLow, sayGood, sayBaka, saySpar, tutorialComplete};
  params_.Push(anim.get(), kParams, values);
}

void TutorialMaster::Instruction() {
  // The last round's verdict is taken down before the new command appears.
  sayGood = sayBaka = false;
  const int open = FirstOpenObjective();
  if (open == 0) {
    saySpar = true;
    return;
  }
  // Comparing one height three times leaves exactly one command flag set, whatever was shown
  // before.
  const Height h = kLessons[open - 1].height;
  commandHigh = h == Height::kHigh;
  commandMid = h == Height::kMid;
  commandLow = h == Height::kLow;
}

void TutorialMaster::ResetTimer() {
  countdown = kRoundCountdown;
  // Lets RoundResults judge again; without this the new round would pass without a verdict.
  resultCode01Done = false;
  commandHigh = commandMid = commandLow = false;
  // Redrawn only for sparring. During the taunt lessons the dummy sets `susceptible` itself.
  if (tutorialObjectiveSixCompleted) {
    if (auto* dummy = P2.get())
      dummy->susceptible = trueorfalse[static_cast<std::size_t>(engine().random().Range(0, 1))];
  }
}

void TutorialMaster::Say(bool good) {
  sayGood = good;
  sayBaka = !good;
}

void TutorialMaster::RoundResults() {
  // A second call in the same round would judge the same choices again, against the next objective
  // or for another point of the dummy's health.
  if (resultCode01Done) return;
  resultCode01Done = true;
  // Looked up once, before judging, so the round that closes the sixth objective is not also
  // judged as sparring.
  if (const int open = FirstOpenObjective(); open != 0)
    JudgeLesson(open);
  else
    JudgeSparring();
  // JudgeSparring sets `tutorialComplete` when the dummy loses its last point, so finishing the
  // six lessons is not enough to store the completion.
  if (tutorialObjectiveSixCompleted && tutorialComplete) {
    if (auto* gm = core::GameManager::_instance.get(engine())) gm->tutorialCompleted = true;
    engine().settings().SetInt("tutorialCompleted", 1);
  }
}

void TutorialMaster::JudgeLesson(int objective) {
  TutorialPlayerOne* p1 = P1.get();
  if (!p1) return;
  const Lesson& lesson = kLessons[objective - 1];
  // An attack lesson looks at the attack the player selected, a taunt lesson at the taunt flag.
  // Only the commanded height is checked.
  const bool met =
      lesson.attack ? p1->Flag(FlagKind::kAttackSelected, lesson.height) : p1->Flag(FlagKind::kTaunt, lesson.height);
  Say(met);
  // The objective stays open after a miss, so the next Instruction gives the same command again.
  if (!met) return;
  Objective(objective) = true;
  if (lesson.attack) {
    // The player's strike and the dummy's hit are raised as a pair. Taunt lessons raise neither,
    // so they end with the verdict alone.
    p1->Flag(FlagKind::kAttack, lesson.height) = true;
    if (auto* dummy = P2.get()) dummy->Flag(FlagKind::kHit, lesson.dummyAttack) = true;
  }
}

void TutorialMaster::JudgeSparring() {
  TutorialPlayerOne* p1 = P1.get();
  TutorialDummy* p2 = P2.get();
  if (!p1 || !p2) return;
  for (Height mine : kHeights) {
    for (Height theirs : kHeights) {
      // Looks for the one pair of heights both sides selected. If either side selected nothing,
      // the loops run out and the round ends without a verdict or a lost point.
      if (!p1->Selected(mine) || !p2->Selected(theirs)) continue;
      // Equal heights are a draw: the player is scolded and no health changes.
      if (mine == theirs) {
        Say(false);
      } else if (duel::Beats(theirs, mine)) {
        // The dummy would have struck: scolded, but the player keeps every point.
        if (PlayerOneCurrentHealth > 0) Say(false);
      } else if (--PlayerTwoCurrentHealth > 0) {
        // The condition above has already taken the point. From a health of 3, two wins land here
        // with 2 and 1 left, and the third goes to the final branch.
        Say(true);
        p1->Flag(FlagKind::kAttack, mine) = true;
        p2->Flag(FlagKind::kHit, theirs) = true;
      } else {
        tutorialComplete = true;
        // The winning round shows neither verdict; `tutorialComplete` takes their place.
        sayGood = sayBaka = false;
        p1->Flag(FlagKind::kAttackWin, mine) = true;
        p1->Flag(FlagKind::kAttackWon, mine) = true;
        p2->Flag(FlagKind::kHitDie, theirs) = true;
        p2->Flag(FlagKind::kDead, theirs) = true;
      }
      return;  // one judgement a round
    }
  }
}

void TutorialMaster::GoodSound() { core::PlayRandomCuePlain(engine(), core::Cue::kMasterGood); }
void TutorialMaster::BakaSound() { core::PlayRandomCuePlain(engine(), core::Cue::kMasterWrong); }
void TutorialMaster::InstructionSound() { core::PlayRandomCuePlain(engine(), core::Cue::kInstruction); }

void TutorialMaster::LoadMainMenu() {
  StopDojoAmbience(engine());
  if (auto* c = canvas.get()) c->SetActive(false);
  // Marks completion in the game manager only; the stored setting is written by RoundResults.
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->tutorialCompleted = true;
  // The follow-up step is passed by name, so it must match the LoadMainMenuScene operation
  // registered in Bind.
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMainMenuScene", loadTime);
}

void TutorialMaster::LoadMainMenuScene() { engine().LoadScene(mainMenuScene); }

void TutorialMaster::Bind(platform::Binder<TutorialMaster>& b) {
  // These strings are how operations are reached by name, so renaming a method does not rename its
  // operation.
  b.Op("Instruction", &TutorialMaster::Instruction)
      .Op("ResetTimer", &TutorialMaster::ResetTimer)
      .Op("RoundResults", &TutorialMaster::RoundResults)
      .Op("GoodSound", &TutorialMaster::GoodSound)
      .Op("BakaSound", &TutorialMaster::BakaSound)
      .Op("InstructionSound", &TutorialMaster::InstructionSound)
      .Op("LoadMainMenu", &TutorialMaster::LoadMainMenu)
      .Op("LoadMainMenuScene", &TutorialMaster::LoadMainMenuScene);
  b.Field("resultCode01Done", &TutorialMaster::resultCode01Done)
      .Field("commandHigh", &TutorialMaster::commandHigh)
      .Field("commandMid", &TutorialMaster::commandMid)
      .Field("commandLow", &TutorialMaster::commandLow)
      .Field("sayGood", &TutorialMaster::sayGood)
      .Field("sayBaka", &TutorialMaster::sayBaka)
      .Field("saySpar", &TutorialMaster::saySpar)
      .Field("timer00", &TutorialMaster::timer00)
      .Field("timer05", &TutorialMaster::timer05)
      .Field("timer04", &TutorialMaster::timer04)
      .Field("timer03", &TutorialMaster::timer03)
      .Field("timer02", &TutorialMaster::timer02)
      .Field("timer01", &TutorialMaster::timer01)
      .Field("timerGo", &TutorialMaster::timerGo)
      .Field("countdown", &TutorialMaster::countdown)
      .Field("tutorialObjectiveOneCompleted", &TutorialMaster::tutorialObjectiveOneCompleted)
      .Field("tutorialObjectiveTwoCompleted", &TutorialMaster::tutorialObjectiveTwoCompleted)
      .Field("tutorialObjectiveThreeCompleted", &TutorialMaster::tutorialObjectiveThreeCompleted)
      .Field("tutorialObjectiveFourCompleted", &TutorialMaster::tutorialObjectiveFourCompleted)
      .Field("tutorialObjectiveFiveCompleted", &TutorialMaster::tutorialObjectiveFiveCompleted)
      .Field("tutorialObjectiveSixCompleted", &TutorialMaster::tutorialObjectiveSixCompleted)
      .Field("tutorialComplete", &TutorialMaster::tutorialComplete)
      .Field("mainMenuScene", &TutorialMaster::mainMenuScene)
      .Field("loadTime", &TutorialMaster::loadTime)
      .Field("PlayerOneMaxHealth", &TutorialMaster::PlayerOneMaxHealth)
      .Field("PlayerOneCurrentHealth", &TutorialMaster::PlayerOneCurrentHealth)
      .Field("PlayerTwoMaxHealth", &TutorialMaster::PlayerTwoMaxHealth)
      .Field("PlayerTwoCurrentHealth", &TutorialMaster::PlayerTwoCurrentHealth);
}

}  // namespace tutorial
