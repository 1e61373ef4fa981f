// "ConnectMenu" (scene 19): the online lobby. A header with the way back to
// the main menu, the lobby's button panel, the room-creation panel, the room
// browser with its hidden entry template, the in-room panel, the waiting
// overlay with its back control, the error panel, the name window and the
// five weapon displays; the banner on top.
#include "ads/connect_menu_banner_ads.h"
#include "online/connect_main_menu_transition_controller.h"
#include "online/online_launcher.h"
#include "online/room_button.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "scenes/fighter_clips.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/menu_clips.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

constexpr float kX = kScreenWidth / 2;

platform::GameObject& LobbyPanel(platform::Engine& e, const char* name, const char* title, float h, float w = 620) {
  auto& panel = Hidden(Panel(e, name, nullptr, "panel", kX, 420, w, h));
  Label(e, std::string(name) + "Title", &panel, title, 0, -h / 2 + 40, 36);
  return panel;
}

// Each weapon is shown in its fighter's hands: the character that carries it.
void PlaceWeapons(platform::Engine& e, online::Online_Launcher& lobby) {
  const char* names[] = {"katana", "daggers", "longsword", "staff", "dummy"};
  platform::Ref<platform::GameObject>* fields[] = {&lobby.katana, &lobby.daggers, &lobby.longsword, &lobby.staff,
                                                   &lobby.dummy};
  for (int i = 0; i < 5; ++i) {
    const Character c = kAllCharacters[i];
    *fields[i] = &Hidden(Panel(e, names[i], nullptr, std::string("fighter.") + CharacterName(c), 170, 420, 200, 360));
    Animate(**fields[i], StandingClips());
  }
}

void BuildConnectMenu(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");

  auto& lobbyObject = Place(e, "Online_Launcher", nullptr);
  auto& lobby = lobbyObject.AddComponent<online::Online_Launcher>();
  lobby.levelToPlay = flow::To(flow::kConnectMenu, "startButton");
  auto& leave = Place(e, "ConnectMainMenuTransitionController", nullptr)
                    .AddComponent<online::ConnectMainMenuTransitionController>();
  leave.mainMenuScene = flow::To(flow::kConnectMenu, "backButton");
  leave.connectMainMenu = flow::To(flow::kConnectMenu, "loadingScreenBackButton");

  auto& banner = Place(e, "ConnectMenu_BannerAds", nullptr).AddComponent<ads::ConnectMenu_BannerAds>();
  banner._androidGameId = kAndroidAdsGameId;
  banner._iOSGameId = kIOSAdsGameId;
  // The controls that go looking for an opponent also put the banner away:
  // it would cover the match's clock.
  auto findsOpponent = [&banner](platform::Button& b) { b.OnClick(banner, "HideBannerAd"); };

  auto& header = Place(e, "headerText", nullptr, kX, 122);
  header.AddComponent<platform::TextLabel>("ONLINE DUEL", 52);
  leave.headerText = &header;
  ButtonFor(e, "backButton", nullptr, leave, "BackButton", "MAIN MENU", 160, 660, 260);
  PlaceWeapons(e, lobby);

  // The lobby's buttons.
  auto& menu = LobbyPanel(e, "menuButtons", "FIND AN OPPONENT", 470);
  lobby.menuButtons = leave.menuButtons = &menu;
  findsOpponent(ButtonFor(e, "quickMatchButton", &menu, lobby, "QuickMatch", "QUICK MATCH", 0, -110, 400));
  ButtonFor(e, "createRoomButton", &menu, lobby, "OpenRoomCreate", "CREATE ROOM", 0, -20, 400);
  findsOpponent(ButtonFor(e, "roomBrowserButton", &menu, lobby, "OpenRoomBrowser", "BROWSE ROOMS", 0, 70, 400));
  findsOpponent(ButtonFor(e, "findOrCreateButton", &menu, lobby, "FindOrCreateRoom", "JOIN OR CREATE", 0, 160, 400));

  // Room creation: a room of our own, or the test room.
  auto& create = LobbyPanel(e, "createRoomScreen", "CREATE A ROOM", 380);
  lobby.createRoomScreen = leave.createRoomPanel = &create;
  findsOpponent(ButtonFor(e, "confirmCreateButton", &create, lobby, "CreateRoom", "CREATE", 0, -60, 400));
  findsOpponent(ButtonFor(e, "quickJoinButton", &create, lobby, "QuickJoin", "TEST ROOM", 0, 30, 400));
  ButtonFor(e, "closeCreateButton", &create, lobby, "CloseRoomBrowser", "BACK", 0, 120, 400);

  // The room browser: entries are copies of the hidden template.
  auto& browser = LobbyPanel(e, "roomBrowserScreen", "OPEN ROOMS", 520);
  lobby.roomBrowserScreen = leave.roomBrowserPanel = &browser;
  auto& entries = Place(e, "roomEntries", &browser, 0, -150);
  auto& entryTemplate = Hidden(Panel(e, "theRoomButton", &entries, "button", 0, 0, 480, 60, {}, kPopupLayer - 5));
  entryTemplate.AddComponent<platform::TextLabel>("", 28);
  lobby.theRoomButton = &entryTemplate.AddComponent<online::Room_Button>();
  ButtonFor(e, "closeBrowserButton", &browser, lobby, "CloseRoomBrowser", "BACK", 0, 200, 400);

  // In a room: who is here; the start control for a new master.
  auto& room = LobbyPanel(e, "roomScreen", "IN THE ROOM", 420);
  lobby.roomScreen = leave.roomPanel = &room;
  auto& names = Place(e, "playerNames", &room, 0, -80);
  lobby.playerNameLabel = &Label(e, "playerNameLabel", &names, "", 0, 0, 32);
  lobby.playerNameLabel->gameObject().SetActive(false);
  // Beside the panels, not on the in-room panel: a new master sees it whatever is shown.
  lobby.startButton =
      &Hidden(ButtonFor(e, "startButton", nullptr, lobby, "StartMatch", "START MATCH", kX, 660, 320).gameObject());
  ButtonFor(e, "leaveRoomButton", &room, lobby, "LeaveRoom", "LEAVE ROOM", 0, 170, 400);

  // Waiting: a message line, and a way back out of the room.
  auto& loading = LobbyPanel(e, "loadingScreen", "", 300, 700);
  lobby.loadingScreen = leave.loadingPanel = &loading;
  lobby.loadingText = &Label(e, "loadingText", &loading, "", 0, -30, 36);
  lobby.loadingScreenBackButton = &Hidden(
      ButtonFor(e, "loadingScreenBackButton", &loading, leave, "BackToConnectMenu", "BACK", 0, 80, 300).gameObject());

  auto& error = LobbyPanel(e, "errorScreen", "SOMETHING WENT WRONG", 320, 900);
  lobby.errorScreen = leave.errorPanel = &error;
  lobby.errorText = &Label(e, "errorText", &error, "", 0, -20, 26);
  lobby.closeErrorButton =
      &ButtonFor(e, "closeErrorButton", &error, lobby, "CloseErrorScreen", "OK", 0, 90, 300).gameObject();
  // In the same place: a failed connection has no menu to go back to.
  lobby.retryButton =
      &Hidden(ButtonFor(e, "retryButton", &error, lobby, "Reconnect", "TRY AGAIN", 0, 90, 300).gameObject());

  WireNamePrompt(lobby, PlaceNamePrompt(e, nullptr, lobby));

  leave.screenSwipe = &SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kConnectMenu), &BuildConnectMenu);

}  // namespace
}  // namespace scenes
