// The dojo as the scene data builds it: names, wiring, and what the clips
// promise the lesson logic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/visual.h"
#include "support/game_test.h"
#include "tutorial/paused_controller_tutorial.h"
#include "tutorial/tutorial_dummy.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace {

// Sits beside the master and records the clip events it shares a name with.
class ClipCalls : public platform::Behaviour<ClipCalls> {
 public:
  static constexpr const char* kTypeName = "ClipCalls";
  struct Call {
    char what;  // 'R' ResetTimer, 'J' RoundResults, 'I' Instruction, 'L' LoadMainMenu
    float countdown;
    double time;
  };
  void ResetTimer() { Note('R'); }
  void RoundResults() { Note('J'); }
  void Instruction() { Note('I'); }
  void LoadMainMenu() { Note('L'); }
  // The operations carry the names the clip events call, so one event on the master's object also
  // reaches this recorder.
  static void Bind(platform::Binder<ClipCalls>& b) {
    b.Op("ResetTimer", &ClipCalls::ResetTimer)
        .Op("RoundResults", &ClipCalls::RoundResults)
        .Op("Instruction", &ClipCalls::Instruction)
        .Op("LoadMainMenu", &ClipCalls::LoadMainMenu);
  }
  // `Record` sets this right after adding the component, before another frame runs; `Note` reads
  // through it unchecked.
  tutorial::TutorialMaster* master = nullptr;
  std::vector<Call> calls;

 private:
  // Stores the countdown and engine time as they stand during the event, since both have moved on
  // by the time a test looks at the list.
  void Note(char what) { calls.push_back({what, master->countdown, engine().time()}); }
};

// Loads the dojo for each test and keeps plain pointers to its four main components. The scene
// owns them, so they hold just as long as it stays loaded.
class DojoScene : public testing_support::GameTest {
 protected:
  void SetUp() override {
    Load("Dojo");
    master = E().FindFirst<tutorial::TutorialMaster>();
    player = E().FindFirst<tutorial::TutorialPlayerOne>();
    dummy = E().FindFirst<tutorial::TutorialDummy>();
    pause = E().FindFirst<tutorial::PausedControllerTutorial>();
    // A missing component ends the setup here, and the framework then skips the test body, which
    // uses these pointers unchecked.
    ASSERT_TRUE(master && player && dummy && pause);
  }
  // Call it before running frames: events fired earlier are not in the list.
  ClipCalls& Record() {
    auto& rec = master->gameObject().AddComponent<ClipCalls>();
    rec.master = master;
    return rec;
  }
  // The tests use this to find `pauseScreen` and `screenSwipe` too, which start inactive, so the
  // lookup has to reach inactive objects.
  platform::GameObject* Named(const char* name) { return E().Find(name, true); }

  tutorial::TutorialMaster* master = nullptr;
  tutorial::TutorialPlayerOne* player = nullptr;
  tutorial::TutorialDummy* dummy = nullptr;
  tutorial::PausedControllerTutorial* pause = nullptr;
};

// The index counts from 0, so the ninth scene is 8.
TEST_F(DojoScene, IsTheNinthOfTheOrderedList) { EXPECT_EQ(platform::SceneCatalog::IndexOf("Dojo"), 8); }

TEST_F(DojoScene, ObjectsCarryTheNamesOfTheFieldsThatReferToThem) {
  struct Case {
    const char* name;
    const platform::GameObject* referred;
  };
  // The bars, the swipe and the canvas appear twice, once through the master and once through the
  // pause controller. As both rows are compared with the same lookup by name, the two components
  // must share one object.
  const Case cases[] = {
      {"canvas", master->canvas.get()},
      {"attackBar", master->attackBar.get()},
      {"tauntBar", master->tauntBar.get()},
      {"screenSwipe", master->screenSwipe.get()},
      {"PlayerOneHP01", master->PlayerOneHP01.get()},
      {"PlayerOneHP02", master->PlayerOneHP02.get()},
      {"PlayerOneHP03", master->PlayerOneHP03.get()},
      {"PlayerTwoHP01", master->PlayerTwoHP01.get()},
      {"PlayerTwoHP02", master->PlayerTwoHP02.get()},
      {"PlayerTwoHP03", master->PlayerTwoHP03.get()},
      {"highAttackToggle", player->highAttackToggle.get()},
      {"midAttackToggle", player->midAttackToggle.get()},
      {"lowAttackToggle", player->lowAttackToggle.get()},
      {"highTauntToggle", player->highTauntToggle.get()},
      {"midTauntToggle", player->midTauntToggle.get()},
      {"lowTauntToggle", player->lowTauntToggle.get()},
      {"tauntBar", pause->tauntBar.get()},
      {"attackBar", pause->attackBar.get()},
      {"pauseScreen", pause->pauseScreen.get()},
      {"pauseButton", pause->pauseButton.get()},
      {"screenSwipe", pause->screenSwipe.get()},
      {"canvas", pause->canvas.get()},
      {"tutorialMaster", pause->tutorialMaster.get()},
      {"tutorialPlayer", pause->tutorialPlayer.get()},
  };
  for (const auto& k : cases) {
    // Stops before a field left unwired is dereferenced on the next line.
    ASSERT_NE(k.referred, nullptr) << k.name;
    EXPECT_EQ(k.referred->name(), k.name);
    EXPECT_EQ(Named(k.name), k.referred) << "the first object named " << k.name;
  }
  // The pause controller refers to whole objects, so the component is fetched from each and
  // compared with the one the fixture found.
  EXPECT_EQ(&pause->tutorialMaster->GetComponent<tutorial::TutorialMaster>()->gameObject(), &master->gameObject());
  EXPECT_EQ(pause->tutorialPlayer->GetComponent<tutorial::TutorialPlayerOne>(), player);
  EXPECT_EQ(player->timer.get(), master);
  EXPECT_EQ(dummy->timer.get(), master);
  EXPECT_EQ(master->mainMenuScene, "MainMenu");
  EXPECT_EQ(pause->mainMenuScene, "MainMenu");
  // Both overlays must start hidden, or they would cover the dojo as soon as it loads.
  EXPECT_FALSE(pause->pauseScreen->activeSelf());
  EXPECT_FALSE(master->screenSwipe->activeSelf());
}

TEST_F(DojoScene, EveryObjectHasALookAndTheTogglesAreBoundToThePlayer) {
  struct Case {
    const char* name;
    const char* look;
  };
  const Case looks[] = {{"backdrop", "backdrop.dojo"},
                        {"masterFigure", "fighter.master"},
                        {"tutorialPlayer", "fighter.hitori"},
                        {"tutorialDummy", "fighter.dummy"},
                        {"attackBar", "bar"},
                        {"tauntBar", "bar"},
                        {"lowTauntToggle", "toggle"},
                        {"PlayerTwoHP03", "marker.hp"},
                        {"pauseButton", "button"},
                        {"pauseScreen", "popup"},
                        {"exitButton", "button"},
                        {"screenSwipe", "swipe"}};
  for (const auto& k : looks) {
    // A missing object gives a null visual, so the assertion names it instead of the test
    // crashing.
    auto* visual = Named(k.name) ? Named(k.name)->GetComponent<platform::Visual>() : nullptr;
    ASSERT_NE(visual, nullptr) << k.name;
    EXPECT_EQ(visual->look, k.look) << k.name;
  }
  EXPECT_EQ(Named("masterFigure")->parent(), &master->gameObject()) << "posed by the master's animator";
  // The buttons must lie on a strictly higher layer than the panel; an equal layer fails.
  const int screenLayer = Named("pauseScreen")->GetComponent<platform::Visual>()->layer;
  for (const char* name : {"resumeButton", "exitButton"}) {
    EXPECT_GT(Named(name)->GetComponent<platform::Visual>()->layer, screenLayer) << name << " is drawn above its panel";
  }
  EXPECT_TRUE(Named("tutorialDummy")->GetComponent<platform::Visual>()->flipX);
  EXPECT_FALSE(Named("tutorialPlayer")->GetComponent<platform::Visual>()->flipX);
  struct Bound {
    const char* toggle;
    const char* op;
  };
  const Bound bound[] = {{"highAttackToggle", "SelectHighAttack"},
                         {"midAttackToggle", "SelectMidAttack"},
                         {"lowAttackToggle", "SelectLowAttack"},
                         {"highTauntToggle", "TauntHigh"},
                         {"midTauntToggle", "TauntMid"},
                         {"lowTauntToggle", "TauntLow"},
                         {"pauseButton", "PauseButton"},
                         {"resumeButton", "ResumeButton"},
                         {"exitButton", "ExitButton"}};
  for (const auto& k : bound) {
    auto* button = Named(k.toggle)->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr) << k.toggle;
    // The whole list is compared, so a button with no operation fails, and so does one with a
    // second operation beside the expected one.
    EXPECT_EQ(button->BoundOperations(), std::vector<std::string>{k.op}) << k.toggle;
  }
}

TEST_F(DojoScene, ControllersAreSoundAndNoFighterClipRecordsAMatch) {
  for (auto* anim : {master->anim.get(), player->anim.get(), dummy->anim.get()}) {
    ASSERT_NE(anim, nullptr);
    // `Validate` returns its complaints as strings; comparing with an empty list prints them when
    // the check fails.
    EXPECT_EQ(anim->Controller()->Validate(), std::vector<std::string>{}) << anim->Controller()->Name();
  }
  for (auto* anim : {player->anim.get(), dummy->anim.get()}) {
    // Walks every state's clip, including states that a played round might not reach.
    for (const auto& state : anim->Controller()->States()) {
      for (const auto& event : state.clip.events) {
        EXPECT_NE(event.op, "LoadMatchResults") << state.name << ": the dojo is left through the master";
        EXPECT_NE(event.op, "ResetTimer") << state.name;
      }
    }
  }
}

TEST_F(DojoScene, OneJudgementPerRoundAfterTheCountdownAndOneResetBeforeTheNext) {
  auto& rec = Record();
  // At the default step of 1/60 second this is 4800 frames, played without any input.
  Run(80.0f);  // a player who touches nothing: lesson 1 is failed again and again
  ASSERT_FALSE(rec.calls.empty());
  // The opening's first instruction comes before its reset, and that comes
  // within seconds, not after the 50-second opening countdown.
  EXPECT_EQ(rec.calls[0].what, 'I');
  EXPECT_EQ(rec.calls[1].what, 'R');
  // Run on its own, this bound lets the next test treat four seconds as enough to get past the
  // opening.
  EXPECT_LT(rec.calls[1].time, 4.0);
  int rounds = 0;
  // Starts as a value that neither a reset nor a judgement equals, so the first of them is
  // accepted whatever it is. From there the two must alternate: R, J, R passes, while R, J, J
  // fails at the second J.
  char last = 'I';
  for (std::size_t i = 1; i < rec.calls.size(); ++i) {
    const auto& c = rec.calls[i];
    // Instructions may fall anywhere between the two; skipping them before `last` is updated keeps
    // them from hiding a repeat, as in J, I, J.
    if (c.what == 'I') continue;
    // Failing the lesson again and again must not send the player back to the menu.
    ASSERT_NE(c.what, 'L');
    ASSERT_NE(c.what, last) << "call " << i << " at " << c.time << " s";
    if (c.what == 'J') {
      // Together the two bounds accept a countdown from 0 down to just above -0.1: -0.02 passes,
      // 0.2 is too early and -0.1 is too late.
      EXPECT_LE(c.countdown, 0.0f) << "judged before the countdown ran out";
      EXPECT_GT(c.countdown, -0.1f) << "judged long after the countdown ran out";
      ++rounds;
    }
    last = c.what;
  }
  // Without a minimum, a scene that stalled after its first reset would pass the loop above.
  EXPECT_GE(rounds, 6);
  // The failed rounds leave the first objective open and the player's health at 3.
  EXPECT_EQ(master->FirstOpenObjective(), 1);
  EXPECT_EQ(master->PlayerOneCurrentHealth, 3);
}

TEST_F(DojoScene, TheClipsClearTheExchangeBeforeTheNextRound) {
  auto& rec = Record();
  // Lets the opening instruction and the first reset go by, so that the choice below is made in a
  // running round.
  Run(4.0f);
  player->SelectHighAttack();
  while (!master->tutorialObjectiveOneCompleted && E().time() < 15) Frames(1);
  // The loop above also ends at 15 seconds of engine time; this tells a completed objective from a
  // timeout.
  ASSERT_TRUE(master->tutorialObjectiveOneCompleted);
  // The flags of both sides are checked while the exchange still stands, which gives the checks
  // for cleared flags at the end their meaning.
  EXPECT_TRUE(player->highAttack && dummy->lowHit);
  bool sawExchange = false;
  // Steps until the newest recorded call is a reset, or gives up at 30 seconds, which the check
  // for 'R' below then reports.
  while (!rec.calls.empty() && rec.calls.back().what != 'R' && E().time() < 30) {
    Frames(1);
    // Both animators must show their state in the same frame. The `|=` keeps one such frame on
    // record after the clips have moved on.
    sawExchange |= player->anim->CurrentStateName() == "StrikeHigh" && dummy->anim->CurrentStateName() == "HitLow";
  }
  EXPECT_TRUE(sawExchange);
  EXPECT_EQ(rec.calls.back().what, 'R');
  // The reset clears what happened in the round, the attack and the hit, but not
  // `highAttackSelected`, which holds the player's choice.
  EXPECT_FALSE(player->highAttack);
  EXPECT_FALSE(dummy->lowHit);
  EXPECT_TRUE(player->highAttackSelected) << "the choice stands until the player changes it";
}

}  // namespace
