// "ShikatsuLeaderboard": the SHIKATSU board after a SHIKATSU match. The
// board, its buttons and the name prompt open hidden; the backend's answer
// decides what shows. Next fights on, Exit ends the run.
#include "leaderboard/leaderboard_controller.h"
#include "leaderboard/leaderboard_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildShikatsuLeaderboard(platform::Engine& e) {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, "SHIKATSU", "STREAK", false);
  auto& controller = Place(e, "leaderboardController", nullptr).AddComponent<leaderboard::LeaderboardController>();
  auto& menu = Place(e, "leaderboardMenu", nullptr).AddComponent<leaderboard::LeaderboardMenu>();
  WireBoard(controller, board);
  WireNamePrompt(controller, PlaceNamePrompt(e, board.leaderboardDisplay, controller));

  auto& next = ButtonFor(e, "nextButton", board.leaderboardDisplay, menu, "Next", "NEXT FIGHT", 490, 660);
  auto& exit = ButtonFor(e, "exitButton", board.leaderboardDisplay, menu, "Exit", "MAIN MENU", 790, 660);
  controller.nextButton = &Hidden(next.gameObject());
  controller.exitButton = &Hidden(exit.gameObject());

  menu.leaderboardDisplay = board.leaderboardDisplay;
  menu.nextButton = controller.nextButton;
  menu.exitButton = controller.exitButton;
  menu.screenSwipe = board.screenSwipe;
  menu.arenaScene = flow::To(flow::kShikatsuLeaderboard, "nextButton");
  menu.mainMenuScene = flow::To(flow::kShikatsuLeaderboard, "exitButton");
}

const bool kRegistered =
    platform::SceneCatalog::Register(std::string(flow::kShikatsuLeaderboard), &BuildShikatsuLeaderboard);

}  // namespace
}  // namespace scenes
