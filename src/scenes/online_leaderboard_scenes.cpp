// The three boards after an online match: "OnlineWinStreakLeaderboard" (Next
// to the lifetime board, Exit to the lobby), "OnlineLifetimeWinsLeaderboard"
// (Next to the rating board, Exit to the lobby), both with each player's
// rating beside the value, and "OnlineRatingLeaderboard" (Exit to the lobby).
// All open with the board and buttons hidden until the backend answers.
#include <string>
#include <string_view>

#include "leaderboard/online_leaderboard_lifetime_wins_controller.h"
#include "leaderboard/online_leaderboard_rating_controller.h"
#include "leaderboard/online_leaderboard_win_streak_controller.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// A board with each row's rating beside its value, NEXT to the board after
// it (held in `nextScene`) and LOBBY.
template <class Screen>
void BuildRatedBoard(platform::Engine& e, std::string_view scene, const char* objectName, const char* title,
                     const char* valueHeading, std::string Screen::*nextScene) {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, title, valueHeading, false, "RATING");
  auto& screen = Place(e, objectName, nullptr).AddComponent<Screen>();
  WireBoard(screen, board);
  screen.nextButton =
      &Hidden(ButtonFor(e, "nextButton", board.leaderboardDisplay, screen, "Next", "NEXT", 490, 660).gameObject());
  screen.exitButton =
      &Hidden(ButtonFor(e, "exitButton", board.leaderboardDisplay, screen, "Exit", "LOBBY", 790, 660).gameObject());
  screen.*nextScene = flow::To(scene, "nextButton");
  screen.connectMenuScene = flow::To(scene, "exitButton");
}

void BuildOnlineWinStreak(platform::Engine& e) {
  using Screen = leaderboard::Online_Leaderboard_WinStreak_Controller;
  BuildRatedBoard<Screen>(e, flow::kOnlineWinStreakLeaderboard, "onlineWinStreakController", "WIN STREAK", "STREAK",
                          &Screen::leaderboardLifetimeWinsScene);
}

void BuildOnlineLifetimeWins(platform::Engine& e) {
  using Screen = leaderboard::Online_Leaderboard_LifetimeWins_Controller;
  BuildRatedBoard<Screen>(e, flow::kOnlineLifetimeWinsLeaderboard, "onlineLifetimeWinsController", "LIFETIME WINS",
                          "WINS", &Screen::ratingScene);
}

void BuildOnlineRating(platform::Engine& e) {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, "RATING", "RATING", false);
  auto& screen =
      Place(e, "onlineRatingController", nullptr).AddComponent<leaderboard::Online_Leaderboard_Rating_Controller>();
  WireBoard(screen, board);
  screen.exitButton =
      &Hidden(ButtonFor(e, "exitButton", board.leaderboardDisplay, screen, "Exit", "LOBBY", 640, 660).gameObject());
  screen.connectMenuScene = flow::To(flow::kOnlineRatingLeaderboard, "exitButton");
}

const bool kWinStreak =
    platform::SceneCatalog::Register(std::string(flow::kOnlineWinStreakLeaderboard), &BuildOnlineWinStreak);
const bool kLifetimeWins =
    platform::SceneCatalog::Register(std::string(flow::kOnlineLifetimeWinsLeaderboard), &BuildOnlineLifetimeWins);
const bool kRating = platform::SceneCatalog::Register(std::string(flow::kOnlineRatingLeaderboard), &BuildOnlineRating);

}  // namespace
}  // namespace scenes
