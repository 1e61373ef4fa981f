// "QuestLeaderboard" (25): the quest board. Its controller only fetches on
// login and reveals nothing then, so the board and both buttons open shown;
// the buttons belong to a LeaderboardMenu: Next returns to the quest, Exit
// to the main menu.
#include "leaderboard/leaderboard_menu.h"
#include "leaderboard/quest_leaderboard_controller.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildQuestLeaderboard(platform::Engine& e) {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, "QUEST", "DEFEATED", true);
  auto& controller =
      Place(e, "questLeaderboardController", nullptr).AddComponent<leaderboard::QuestLeaderboardController>();
  auto& menu = Place(e, "leaderboardMenu", nullptr).AddComponent<leaderboard::LeaderboardMenu>();
  WireBoard(controller, board);
  WireNamePrompt(controller, PlaceNamePrompt(e, board.leaderboardDisplay, controller));
  controller.nextButton =
      &ButtonFor(e, "nextButton", board.leaderboardDisplay, menu, "Next", "QUEST", 490, 660).gameObject();
  controller.exitButton =
      &ButtonFor(e, "exitButton", board.leaderboardDisplay, menu, "Exit", "MAIN MENU", 790, 660).gameObject();

  menu.leaderboardDisplay = board.leaderboardDisplay;
  menu.nextButton = controller.nextButton;
  menu.exitButton = controller.exitButton;
  menu.screenSwipe = board.screenSwipe;
  menu.arenaScene = flow::To(flow::kQuestLeaderboard, "nextButton");
  menu.mainMenuScene = flow::To(flow::kQuestLeaderboard, "exitButton");
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kQuestLeaderboard), &BuildQuestLeaderboard);

}  // namespace
}  // namespace scenes
