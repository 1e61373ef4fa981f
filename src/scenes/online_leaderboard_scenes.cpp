// The three boards after an online match: "OnlineWinStreakLeaderboard" (Next
// to the lifetime board, Exit to the lobby), "OnlineLifetimeWinsLeaderboard"
// (Next to the rating board, Exit to the lobby), both with each player's
// rating beside the value, and "OnlineRatingLeaderboard" (Exit to the lobby).
// All open with the board and buttons hidden until the backend answers.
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

void BuildOnlineWinStreak(platform::Engine& e) {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, "WIN STREAK", "STREAK", false, "RATING");
  auto& screen = Place(e, "onlineWinStreakController", nullptr)
                     .AddComponent<leaderboard::Online_Leaderboard_WinStreak_Controller>();
  WireBoard(screen, board);
  screen.nextButton =
      &Hidden(ButtonFor(e, "nextButton", board.leaderboardDisplay, screen, "Next", "NEXT", 490, 660).gameObject());
  screen.exitButton =
      &Hidden(ButtonFor(e, "exitButton", board.leaderboardDisplay, screen, "Exit", "LOBBY", 790, 660).gameObject());
  screen.leaderboardLifetimeWinsScene = flow::To(flow::kOnlineWinStreakLeaderboard, "nextButton");
  screen.connectMenuScene = flow::To(flow::kOnlineWinStreakLeaderboard, "exitButton");
}

void BuildOnlineLifetimeWins(platform::Engine& e) {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, "LIFETIME WINS", "WINS", false, "RATING");
  auto& screen = Place(e, "onlineLifetimeWinsController", nullptr)
                     .AddComponent<leaderboard::Online_Leaderboard_LifetimeWins_Controller>();
  WireBoard(screen, board);
  screen.nextButton =
      &Hidden(ButtonFor(e, "nextButton", board.leaderboardDisplay, screen, "Next", "NEXT", 490, 660).gameObject());
  screen.exitButton =
      &Hidden(ButtonFor(e, "exitButton", board.leaderboardDisplay, screen, "Exit", "LOBBY", 790, 660).gameObject());
  screen.ratingScene = flow::To(flow::kOnlineLifetimeWinsLeaderboard, "nextButton");
  screen.connectMenuScene = flow::To(flow::kOnlineLifetimeWinsLeaderboard, "exitButton");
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
