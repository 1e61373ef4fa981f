#pragma once

#include <array>
#include <string>

#include "platform/anim/bool_params.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace tutorial {

class TutorialPlayerOne;
class TutorialDummy;

// The dojo's master: runs the tutorial's round clock, commands the six
// lessons through its animation parameters, judges each round against the
// open lesson and then lets the player spar with the dummy. The player never
// loses hit points here. Its clips decide when it instructs and judges.
class TutorialMaster : public platform::Behaviour<TutorialMaster> {
 public:
  static constexpr const char* kTypeName = "TutorialMaster";
  // The value `countdown` takes on the first frame: a player who is never
  // instructed waits this long for the first window.
  static constexpr float kOpeningCountdown = 50.0f;
  static constexpr float kRoundCountdown = 6.0f;

  void Start() override;
  void Update() override;

  void Instruction();
  void ResetTimer();
  void RoundResults();
  void GoodSound();
  void BakaSound();
  void InstructionSound();
  void LoadMainMenu();
  void LoadMainMenuScene();

  // The first lesson not yet passed (1-6), or 0 once all six are done.
  int FirstOpenObjective() const;
  bool LessonsDone() const { return FirstOpenObjective() == 0; }

  static void Bind(platform::Binder<TutorialMaster>& b);

  platform::Ref<platform::Animator> anim;
  bool resultCode01Done = true;  // nothing is judged before the first ResetTimer
  bool commandHigh = false, commandMid = false, commandLow = false;
  bool sayGood = false, sayBaka = false;
  bool saySpar = false;
  bool timer00 = false;  // the dojo has no lead-in; kept for the clock's parameter set
  bool timer05 = false, timer04 = false, timer03 = false, timer02 = false, timer01 = false, timerGo = false;
  float countdown = 0;
  platform::Ref<TutorialPlayerOne> P1;
  platform::Ref<TutorialDummy> P2;
  platform::Ref<platform::GameObject> canvas;
  bool tutorialObjectiveOneCompleted = false, tutorialObjectiveTwoCompleted = false,
       tutorialObjectiveThreeCompleted = false, tutorialObjectiveFourCompleted = false,
       tutorialObjectiveFiveCompleted = false, tutorialObjectiveSixCompleted = false;
  bool tutorialComplete = false;
  std::string mainMenuScene = "MainMenu";
  platform::Ref<platform::GameObject> attackBar, tauntBar;
  float loadTime = 0.5f;
  platform::Ref<platform::GameObject> screenSwipe;
  int PlayerOneMaxHealth = 3, PlayerOneCurrentHealth = 0;
  platform::Ref<platform::GameObject> PlayerOneHP01, PlayerOneHP02, PlayerOneHP03;
  platform::Ref<platform::GameObject> PlayerTwoHP01, PlayerTwoHP02, PlayerTwoHP03;
  int PlayerTwoMaxHealth = 3, PlayerTwoCurrentHealth = 0;
  std::array<bool, 2> trueorfalse{true, false};

 private:
  bool& Objective(int n);
  void Say(bool good);
  void JudgeLesson(int objective);
  void JudgeSparring();
  void ShowControls();
  void ComputeStageFlags();
  void PushParams();

  platform::BoolParams params_;
};

}  // namespace tutorial
