// "ModeSelect" (scene 2): online, local and quest over one of three arena
// backdrops, with the resume prompt, the name window and the ad's loading screen.
#include "ads/mode_select_ads_initializer.h"
#include "menus/mode_select.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/visual.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/menu_clips.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// Assembles the mode-select screen once and leaves its behaviour to the ModeSelect component. That
// component is created early because every button takes it as the target of a named operation, and
// each placed object it must later show, hide or read is stored back into its fields. Scene names
// are looked up in the flow table by this scene and a button's name. The backdrops, both pop-ups,
// the loading panel and the swipe overlay all start hidden, so the fighter and the button panel
// are what show first.
void BuildModeSelect(platform::Engine& e) {
  PlacePersistents(e);
  auto& root = Place(e, "ModeSelect", nullptr);
  auto& screen = root.AddComponent<menus::ModeSelect>();
  screen.onlineCharacterSelectScene = flow::To(flow::kModeSelect, "onlineButton");
  screen.difficultyScene = flow::To(flow::kModeSelect, "localButton");
  screen.mainMenuScene = flow::To(flow::kModeSelect, "backButton");
  screen.arenaScene = flow::To(flow::kModeSelect, "yesButton");
  screen.activateSetting = {"ActivateHarbor", "ActivateForrest", "ActivateDojo"};

  // Inactive until the screen picks one.
  screen.harbor = &Hidden(Backdrop(e, "harbor", "backdrop.harbor"));
  // The object is spelled "forrest" but its look is "backdrop.forest", so the two strings are not
  // interchangeable.
  screen.forrest = &Hidden(Backdrop(e, "forrest", "backdrop.forest"));
  screen.dojo = &Hidden(Backdrop(e, "dojo", "backdrop.dojo"));

  screen.menuCharacter = &Fighter(e, "menuCharacter", nullptr, "hitori", 980, 440, StandingClips());

  // A panel keeps the title and buttons clear of the backdrop (the dojo's scroll).
  // Its top stays below the banner an ad may show at the top centre.
  auto& buttons = Panel(e, "buttonsPanel", nullptr, "panel", 400, 377, 560, 556);
  // Children are placed relative to the panel's centre: "onlineButton" at -117 lands at y 377 -
  // 117 = 260, and the panel's top edge is 377 - 556 / 2 = 99.
  screen.buttonsPanel = &buttons;
  Label(e, "modeTitle", &buttons, "CHOOSE HOW TO PLAY", 0, -225, 38);
  ButtonFor(e, "onlineButton", &buttons, screen, "OnlineButtonWithAds", "ONLINE", 0, -117, 320);
  ButtonFor(e, "localButton", &buttons, screen, "LocalButton", "VS COMPUTER", 0, -22, 320);
  ButtonFor(e, "questButton", &buttons, screen, "QuestButton", "QUEST", 0, 73, 320);
  ButtonFor(e, "backButton", &buttons, screen, "BackButton", "BACK", 0, 195, 200);

  auto& resume = Popup(e, "resumeMatchPanel", nullptr, 640, 360, 700, 320);
  screen.resumeMatchPanel = &resume;
  Label(e, "resumeQuestion", &resume, "Resume your unfinished match?", 0, -70, 36);
  PopupButton(e, "yesButton", resume, screen, "ResumeYes", "YES", -150, 70, 220);
  PopupButton(e, "noButton", resume, screen, "ResumeNo", "NO", 150, 70, 220);

  auto& names = Popup(e, "nameWindow", nullptr, 640, 380, 760, 440);
  screen.nameWindow = &names;
  Label(e, "nameTitle", &names, "CHOOSE YOUR NAME", 0, -160, 40);
  TextBlock(e, "nameHint", &names, "It is shown on the leaderboards.", 0, -108, 640, 26);
  const NameField field = PlaceNameField(e, names, -40, 520, 72);
  screen.nameInput = field.nameInput;
  // The name field is built without knowing its screen, so its refusal part is linked to this one
  // afterwards.
  field.refusal->flow = &screen;
  PopupButton(e, "submitNameButton", names, screen, "SubmitNameButton", "OK", 0, 150, 220);

  // Uses the pop-up layer explicitly to cover the ordinary content; alpha 230 of 255 leaves the
  // screen faintly visible behind it.
  auto& loading = Hidden(Panel(e, "loadingScreen", nullptr, "loading", 640, 360, kScreenWidth, kScreenHeight,
                               {10, 10, 14, 230}, kPopupLayer));
  screen.loadingScreen = &loading;
  Label(e, "loadingText", &loading, "LOADING...", 0, 0, 48);

  auto& adsObject = Place(e, "ads", nullptr);
  auto& placement = adsObject.AddComponent<ads::ModeSelect_AdsInitializer>();
  placement._androidGameId = kAndroidAdsGameId;
  placement._iOSGameId = kIOSAdsGameId;
  // The ad component and the screen point at each other, so both must exist before either link is
  // set.
  placement.screen = &screen;
  screen.ads = &placement;

  screen.screenSwipe = &SwipeOverlay(e);
}

// Initialising this constant registers the builder at program start; the scene's objects are not
// created until the builder is called.
const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kModeSelect), &BuildModeSelect);

}  // namespace
}  // namespace scenes
