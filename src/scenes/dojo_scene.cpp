// "Dojo": the tutorial. The master commands the lessons from the back of the
// hall, the player's fighter faces the training dummy, and the canvas holds
// the two bars, the hit-point markers and the pause menu.
#include <array>

#include "duel/vocabulary.h"
#include "platform/anim/animator.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/dojo_clips.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_captions.h"
#include "scenes/screen_flow.h"
#include "tutorial/paused_controller_tutorial.h"
#include "tutorial/tutorial_dummy.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace scenes {
namespace {

using platform::GameObject;
using platform::Ref;

// Positions are the centres of the looks. The fighters stand where the
// arena's do; the master watches from the back of the hall, his feet on the
// floor just before the far wall.
using duel_kit::kControlLayer;
using duel_kit::kWorldLayer;
constexpr float kMasterY = duel_kit::kClockY;  // where the countdown shows, as in the arena
constexpr float kMasterFigureWidth = 150, kMasterFigureHeight = 240, kMasterFeetY = 488;
// He stands at the left of the hall, clear of both fighters' weapons.
constexpr float kMasterFigureX = 150;
constexpr platform::Color kCaptionColour{244, 218, 150, 255};

GameObject& Fighter(platform::Engine& e, const char* name, const char* look, float x, bool flip) {
  auto& o = Panel(e, name, nullptr, look, x, duel_kit::kFighterY, duel_kit::kFighterWidth, duel_kit::kFighterHeight, {},
                  kWorldLayer);
  o.GetComponent<platform::Visual>()->flipX = flip;
  return o;
}

struct Toggle {
  const char* name;
  const char* op;
  const char* caption;
  Ref<GameObject> tutorial::TutorialPlayerOne::*field;
};

// A bar of three toggles bound to the player's choices.
GameObject& Bar(platform::Engine& e, GameObject& canvas, tutorial::TutorialPlayerOne& player, const char* name,
                const char* caption, float x, const Toggle (&toggles)[3]) {
  auto& bar = duel_kit::Bar(e, name, &canvas, caption, x);
  for (int i = 0; i < 3; ++i) {
    auto& toggle = duel_kit::BarToggle(e, toggles[i].name, bar, i, toggles[i].caption);
    toggle.AddComponent<platform::Button>(player, toggles[i].op);
    player.*(toggles[i].field) = &toggle;
  }
  return bar;
}

// The master's command as a caption over the hall with a ring on its
// control, the verdict under it, and the card that closes the training.
void PlaceCoach(platform::Engine& e, tutorial::TutorialMaster& master, GameObject& canvas,
                std::array<Ref<GameObject>*, 3> attacks, std::array<Ref<GameObject>*, 3> taunts) {
  auto& coach = Place(e, "DojoCoach", nullptr).AddComponent<DojoCoach>();
  coach.master = &master;
  auto& strip =
      Panel(e, "commandStrip", &canvas, "panel", kScreenWidth / 2, 214, 560, 62, {18, 14, 22, 225}, kControlLayer);
  coach.commandStrip = &strip;
  coach.command = &Label(e, "commandCaption", &strip, "", 0, 0, 32, kCaptionColour);
  coach.verdict = &Label(e, "verdictCaption", &canvas, "", kScreenWidth / 2, 268, 28, {255, 246, 228, 255});
  coach.hint = &Hidden(Panel(e, "commandHint", &canvas, "hint", 0, 0, 132, 84, {}, kControlLayer + 2));
  for (int i = 0; i < 3; ++i) {
    coach.toggles[0][i] = attacks[i]->get();
    coach.toggles[1][i] = taunts[i]->get();
    // The ring moves under each of them in turn.
    for (GameObject* toggle : {attacks[i]->get(), taunts[i]->get()}) {
      if (toggle) toggle->ReserveChildren(toggle->children().size() + 1);
    }
  }
  coach.completeCard =
      &duel_kit::Notice(e, "trainingComplete", nullptr, "TRAINING COMPLETE", kScreenWidth / 2, 300, 620, 130);
}

void BuildDojo(platform::Engine& e) {
  duel_kit::PlaceManagers(e);  // GameManager and the audio manager
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.dojo");

  // The master's animator also carries the clock's stages, so the countdown
  // shows where the master object stands, at the top of the screen; the
  // figure below it, behind the fighters, takes its pose from the same animator.
  auto& masterObject = Place(e, "tutorialMaster", nullptr, kScreenWidth / 2, kMasterY);
  auto& master = masterObject.AddComponent<tutorial::TutorialMaster>();
  master.anim = &Animate(masterObject, DojoMasterClips());
  Panel(e, "masterFigure", &masterObject, "fighter.master", kMasterFigureX - kScreenWidth / 2,
        kMasterFeetY - kMasterFigureHeight / 2 - kMasterY, kMasterFigureWidth, kMasterFigureHeight, {},
        kWorldLayer - 1);

  auto& playerObject = Fighter(e, "tutorialPlayer", "fighter.hitori", duel_kit::kPlayerX, false);
  auto& player = playerObject.AddComponent<tutorial::TutorialPlayerOne>();
  player.anim = &Animate(playerObject, DojoFighterClips("DojoHitori"));
  player.timer = &master;

  auto& dummyObject = Fighter(e, "tutorialDummy", "fighter.dummy", duel_kit::kOpponentX, true);
  auto& dummy = dummyObject.AddComponent<tutorial::TutorialDummy>();
  dummy.anim = &Animate(dummyObject, DojoFighterClips("DojoDummy"));
  dummy.timer = &master;

  auto& pause = Place(e, "PausedControllerTutorial", nullptr).AddComponent<tutorial::PausedControllerTutorial>();

  auto& canvas = Place(e, "canvas", nullptr);
  const char* markers[6] = {"PlayerOneHP01", "PlayerOneHP02", "PlayerOneHP03",
                            "PlayerTwoHP01", "PlayerTwoHP02", "PlayerTwoHP03"};
  Ref<GameObject>* slots[6] = {&master.PlayerOneHP01, &master.PlayerOneHP02, &master.PlayerOneHP03,
                               &master.PlayerTwoHP01, &master.PlayerTwoHP02, &master.PlayerTwoHP03};
  for (int i = 0; i < 6; ++i) {
    *slots[i] = &Panel(e, markers[i], &canvas, "marker.hp", duel_kit::HitPointX(i), duel_kit::kHitPointY, 44, 44, {},
                       kControlLayer);
  }

  using P = tutorial::TutorialPlayerOne;
  const duel::HeightWords(&w)[3] = duel::kHeightWords;
  const Toggle taunts[3] = {{w[0].tauntToggle, w[0].tauntOp, "HIGH", &P::highTauntToggle},
                            {w[1].tauntToggle, w[1].tauntOp, "MID", &P::midTauntToggle},
                            {w[2].tauntToggle, w[2].tauntOp, "LOW", &P::lowTauntToggle}};
  const Toggle attacks[3] = {{w[0].attackToggle, w[0].selectOp, "HIGH", &P::highAttackToggle},
                             {w[1].attackToggle, w[1].selectOp, "MID", &P::midAttackToggle},
                             {w[2].attackToggle, w[2].selectOp, "LOW", &P::lowAttackToggle}};
  auto& tauntBar = Bar(e, canvas, player, "tauntBar", "TAUNT", duel_kit::kTauntBarX, taunts);
  auto& attackBar = Bar(e, canvas, player, "attackBar", "ATTACK", duel_kit::kAttackBarX, attacks);

  auto& pauseButton = OnLayer(
      ButtonFor(e, "pauseButton", &canvas, pause, "PauseButton", "II", duel_kit::kPauseX, duel_kit::kPauseY, 80, 64)
          .gameObject(),
      kControlLayer);
  auto& pauseScreen = Hidden(Panel(e, "pauseScreen", &canvas, "popup", kScreenWidth / 2, kScreenHeight / 2, 560, 380,
                                   {}, duel_kit::kPopupLayer));
  Label(e, "pauseTitle", &pauseScreen, "PAUSED", 0, -120, 44);
  ButtonFor(e, "resumeButton", &pauseScreen, pause, "ResumeButton", "RESUME", 0, -10);
  ButtonFor(e, "exitButton", &pauseScreen, pause, "ExitButton", "MAIN MENU", 0, 100);

  PlaceCoach(e, master, canvas, {&player.highAttackToggle, &player.midAttackToggle, &player.lowAttackToggle},
             {&player.highTauntToggle, &player.midTauntToggle, &player.lowTauntToggle});

  auto& swipe = duel_kit::SwipeOverlay(e);

  master.canvas = &canvas;
  master.attackBar = &attackBar;
  master.tauntBar = &tauntBar;
  master.screenSwipe = &swipe;
  master.mainMenuScene = flow::To(flow::kDojo, "lessonsOver");

  pause.tauntBar = &tauntBar;
  pause.attackBar = &attackBar;
  pause.pauseScreen = &pauseScreen;
  pause.pauseButton = &pauseButton;
  pause.screenSwipe = &swipe;
  pause.canvas = &canvas;
  pause.tutorialMaster = &masterObject;
  pause.tutorialPlayer = &playerObject;
  pause.mainMenuScene = flow::To(flow::kDojo, "exitButton");
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kDojo), &BuildDojo);

}  // namespace
}  // namespace scenes
