#pragma once

// A bare dojo for the tutorial's unit tests: the master, both fighters, the
// bars, the markers and the records, with no animations, so that only the
// test calls the master's clip operations.

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/engine/game_object.h"
#include "support/game_test.h"
#include "tutorial/tutorial_dummy.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace tutorial_testing {

class TutorialFixture : public testing_support::GameTest {
 protected:
  void SetUp() override {
    gm = &E().CreateObject("GameManager").AddComponent<core::GameManager>();
    audio = &core::PlaceAudioManager(E());
    canvas = &E().CreateObject("canvas");
    attackBar = &E().CreateObject("attackBar", canvas);
    tauntBar = &E().CreateObject("tauntBar", canvas);
    swipe = &E().CreateObject("screenSwipe");
    swipe->SetActive(false);

    master = &E().CreateObject("tutorialMaster").AddComponent<tutorial::TutorialMaster>();
    master->canvas = canvas;
    master->attackBar = attackBar;
    master->tauntBar = tauntBar;
    master->screenSwipe = swipe;
    platform::Ref<platform::GameObject>* markers[6] = {&master->PlayerOneHP01, &master->PlayerOneHP02,
                                                       &master->PlayerOneHP03, &master->PlayerTwoHP01,
                                                       &master->PlayerTwoHP02, &master->PlayerTwoHP03};
    for (int i = 0; i < 6; ++i) *markers[i] = &E().CreateObject("marker" + std::to_string(i), canvas);

    player = &E().CreateObject("tutorialPlayer").AddComponent<tutorial::TutorialPlayerOne>();
    player->timer = master;
    dummy = &E().CreateObject("tutorialDummy").AddComponent<tutorial::TutorialDummy>();
    dummy->timer = master;
    Frames(1);  // everyone's first frame
  }

  // Passes lessons 1..n in order, each in one round, clearing the exchange
  // flags as the fighters' clips would.
  void PassLessons(int n) {
    for (int lesson = 1; lesson <= n; ++lesson) {
      master->ResetTimer();
      Answer(lesson);
      master->RoundResults();
      player->ResetAttacks();
      dummy->ResetAttacks();
    }
  }

  // What the player does to pass a lesson.
  void Answer(int lesson) {
    switch (lesson) {
      case 1:
        player->SelectHighAttack();
        break;
      case 2:
        player->SelectMidAttack();
        break;
      case 3:
        player->SelectLowAttack();
        break;
      case 4:
        player->TauntHigh();
        break;
      case 5:
        player->TauntMid();
        break;
      case 6:
        player->TauntLow();
        break;
      default:
        break;
    }
  }

  int Plays(int sfx) const { return static_cast<int>(audio->sfx[static_cast<std::size_t>(sfx)]->PlayCount()); }
  int PlaysIn(int first, int last) const {
    int n = 0;
    for (int i = first; i <= last; ++i) n += Plays(i);
    return n;
  }

  core::GameManager* gm = nullptr;
  core::AudioManager* audio = nullptr;
  platform::GameObject* canvas = nullptr;
  platform::GameObject* attackBar = nullptr;
  platform::GameObject* tauntBar = nullptr;
  platform::GameObject* swipe = nullptr;
  tutorial::TutorialMaster* master = nullptr;
  tutorial::TutorialPlayerOne* player = nullptr;
  tutorial::TutorialDummy* dummy = nullptr;
};

}  // namespace tutorial_testing
