// "MainMenu" (scene 1): Play and More, the idling fighter, the first-time
// rules pop-up and the resume prompt.
#include "menus/main_menu.h"
#include "menus/main_menu_character.h"
#include "platform/anim/animator.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/menu_clips.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// Both pages sit inside one pop-up and are placed relative to its centre, so a title at -200 lies
// 60 below the top edge of a panel 520 high. The menu receives the pop-up and each page, since the
// pages are shown separately.
void BuildRulesPopUp(platform::Engine& e, menus::MainMenu& menu) {
  auto& popUp = Popup(e, "rulesPopUp", nullptr, 640, 360, 900, 520);
  menu.rulesPopUp = &popUp;

  auto& one = Place(e, "rulesPageOne", &popUp);
  menu.rulesPageOne = &one;
  Label(e, "rulesPageOneTitle", &one, "HOW A DUEL WORKS", 0, -200, 44);
  TextBlock(e, "rulesPageOneText", &one,
            "Each round a short countdown runs. Before it ends, pick a taunt - the stance your opponent sees - "
            "and an attack: high, mid or low. Only the attack counts. Each fighter has three hit points; lose "
            "them all and the duel is over.",
            0, -40, 780);
  PopupButton(e, "rulesNextButton", one, menu, "RulesPlayButtonOne", "NEXT", 0, 190);

  // Hidden on its own account, so that opening the pop-up shows page one alone.
  auto& two = Hidden(Place(e, "rulesPageTwo", &popUp));
  menu.rulesPageTwo = &two;
  Label(e, "rulesPageTwoTitle", &two, "ONE RULE", 0, -200, 44);
  TextBlock(e, "rulesPageTwoText", &two,
            "MID beats HIGH. HIGH beats LOW. LOW beats MID. The same height clashes and nobody is hurt. "
            "Your opponent's taunt may be a lie - watch for its tell.",
            0, -50, 780);
  PopupButton(e, "rulesPlayButton", two, menu, "RulesPlayButtonTwo", "PLAY", -170, 190);
  PopupButton(e, "rulesPagesButton", two, menu, "RulesButton", "ALL RULES", 170, 190);
}

void BuildResumePrompt(platform::Engine& e, menus::MainMenu& menu) {
  // The main menu only hides this prompt; the one players meet is mode select's.
  auto& prompt = Popup(e, "resumeMatchUI", nullptr, 640, 360, 700, 320);
  menu.resumeMatchUI = &prompt;
  Label(e, "resumeQuestion", &prompt, "Resume your unfinished match?", 0, -70, 36);
  // At 220 wide and 150 either side of the centre, the two buttons leave 80 between them and end
  // 90 short of the edges of the 700 wide panel.
  menu.yesButton = &PopupButton(e, "yesButton", prompt, menu, "ResumeYes", "YES", -150, 70, 220).gameObject();
  menu.noButton = &PopupButton(e, "noButton", prompt, menu, "ResumeNo", "NO", 150, 70, 220).gameObject();
}

// The menu component comes before the controls because every button and both pop-up builders take
// it by reference, as the target of their calls and the holder of the objects they make.
void BuildMainMenu(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");

  auto& root = Place(e, "MainMenu", nullptr);
  auto& menu = root.AddComponent<menus::MainMenu>();
  // Each destination is asked for by this scene's name and a button's object name, before that
  // button is placed. The names must therefore match those used further down and in the two pop-up
  // builders: noButton and yesButton belong to the resume prompt, rulesPagesButton to the second
  // rules page.
  menu.selectDifficultyScene = flow::To(flow::kMainMenu, "noButton");
  // The dojo button leads to the choice between the dojo and the rules.
  menu.dojoScene = flow::To(flow::kMainMenu, "dojoButton");
  menu.moreMenuScene = flow::To(flow::kMainMenu, "moreButton");
  menu.rulesScene = flow::To(flow::kMainMenu, "rulesPagesButton");
  menu.play_attempt02 = flow::To(flow::kMainMenu, "yesButton");
  menu.modeSelectScene = flow::To(flow::kMainMenu, "playButton");

  Label(e, "title", nullptr, "SWORD DUEL", 400, 160, 96);
  menu.playButton = &ButtonFor(e, "playButton", nullptr, menu, "Play", "PLAY", 400, 380).gameObject();
  menu.moreButton = &ButtonFor(e, "moreButton", nullptr, menu, "More", "MORE", 400, 480).gameObject();
  menu.dojoButton = &ButtonFor(e, "dojoButton", nullptr, menu, "PlayDojo", "DOJO", 400, 580).gameObject();

  auto& fighter = Fighter(e, "mainMenuCharacter", nullptr, "hitori", 920, 430, MainMenuFighterClips());
  auto& idle = fighter.AddComponent<menus::MainMenuCharacter>();
  // The Animator is looked up on the object Fighter returns, so this has to follow that call.
  idle.anim = fighter.GetComponent<platform::Animator>();
  menu.mainMenuCharacter = &fighter;

  BuildResumePrompt(e, menu);
  BuildRulesPopUp(e, menu);
  menu.screenSwipe = &SwipeOverlay(e);
}

// Initialising this constant registers the builder as the program starts; the scene's objects are
// made only when the builder itself is called.
const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kMainMenu), &BuildMainMenu);

}  // namespace
}  // namespace scenes
