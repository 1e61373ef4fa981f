// "MoreMenu" (scene 11): play, the dojo, the rankings, the credits, the chat
// group and quitting.
#include "menus/more_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// Lays out the More menu in two columns around a MoreMenu component, which receives every button
// press as a named operation. The component comes before the buttons because they need it as their
// target, and it keeps references to them and to the resume prompt. Destinations are looked up by
// button name, including the prompt's two answers, so renaming a button means checking its flow
// entry too.
void BuildMoreMenu(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
  auto& root = Place(e, "MoreMenu", nullptr);
  auto& menu = root.AddComponent<menus::MoreMenu>();
  menu.selectDifficultyScene = flow::To(flow::kMoreMenu, "noButton");
  // The dojo button offers the dojo or the rules pages.
  menu.dojoScene = flow::To(flow::kMoreMenu, "dojoButton");
  menu.rankScene = flow::To(flow::kMoreMenu, "rankButton");
  menu.creditsScene = flow::To(flow::kMoreMenu, "creditsButton");
  // Play has two destinations: this one, keyed by the menu's own button, and the next, keyed by
  // the resume prompt's "yesButton".
  menu.modeSelectScene = flow::To(flow::kMoreMenu, "playButton");
  menu.play_attempt02 = flow::To(flow::kMoreMenu, "yesButton");
  menu.settingsScene = flow::To(flow::kMoreMenu, "settingsButton");

  Label(e, "title", nullptr, "MORE", 640, 130, 60);
  // The columns are symmetric about x 640; with 320-wide buttons they span 300 to 620 and 660 to
  // 980, leaving a gap of 40.
  const float left = 460, right = 820;
  menu.playButton = &ButtonFor(e, "playButton", nullptr, menu, "Play", "PLAY", left, 220, 320).gameObject();
  menu.dojoButton = &ButtonFor(e, "dojoButton", nullptr, menu, "PlayDojo", "DOJO", right, 220, 320).gameObject();
  // Until the login shows a display name, the rankings are a locked placeholder.
  menu.fakeRankButton = &LockedButton(e, "fakeRankButton", nullptr, "RANKINGS",
                                      "Choose a name in QUEST or ONLINE to open RANKINGS.", left, 330, 320);
  // Shares the placeholder's exact position, so it starts hidden and only one of the two should be
  // visible at a time.
  menu.rankButton =
      &Hidden(ButtonFor(e, "rankButton", nullptr, menu, "GoToRank", "RANKINGS", left, 330, 320).gameObject());
  menu.creditsButton =
      &ButtonFor(e, "creditsButton", nullptr, menu, "GoToCredits", "CREDITS", right, 330, 320).gameObject();
  menu.socialButton =
      &ButtonFor(e, "socialButton", nullptr, menu, "GoToSocial", "JOIN THE CHAT", left, 440, 320).gameObject();
  menu.exitButton = &ButtonFor(e, "exitButton", nullptr, menu, "Exit", "QUIT", right, 440, 320).gameObject();
  menu.settingsButton =
      &ButtonFor(e, "settingsButton", nullptr, menu, "GoToSettings", "SETTINGS", 640, 550, 320).gameObject();

  // Overlaps the menu's button rows, which is why it and its buttons sit on a higher layer.
  auto& prompt = Popup(e, "resumeMatchUI", nullptr, 640, 360, 700, 320);
  menu.resumeMatchUI = &prompt;
  Label(e, "resumeQuestion", &prompt, "Resume your unfinished match?", 0, -70, 36);
  PopupButton(e, "yesButton", prompt, menu, "ResumeYes", "YES", -150, 70, 220);
  PopupButton(e, "noButton", prompt, menu, "ResumeNo", "NO", 150, 70, 220);

  menu.screenSwipe = &SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kMoreMenu), &BuildMoreMenu);

}  // namespace
}  // namespace scenes
