// The three boards of the More menu: "MoreShikatsuLeaderboard",
// "MoreLifetimeLeaderboard", "MoreStreakLeaderboard" (the two online ones
// with each player's rating beside the value). Each opens with its board
// hidden; a player without a display name is asked for one first.
// Back returns to the leaderboard select screen.
#include "leaderboard/leaderboard_from_more_controller.h"
#include "leaderboard/more_leaderboard_lifetime.h"
#include "leaderboard/more_leaderboard_streak.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

template <class Screen>
void BuildMoreBoard(platform::Engine& e, std::string_view scene, const char* objectName, const char* title,
                    const char* valueHeading, const char* alsoHeading = "") {
  PlaceLeaderboardBackground(e);
  const BoardObjects board = PlaceBoard(e, title, valueHeading, false, alsoHeading);
  auto& screen = Place(e, objectName, nullptr).AddComponent<Screen>();
  WireBoard(screen, board);
  WireNamePrompt(screen, PlaceNamePrompt(e, board.leaderboardDisplay, screen));
  screen.backButton =
      &Hidden(ButtonFor(e, "backButton", board.leaderboardDisplay, screen, "Back", "BACK", 640, 660).gameObject());
  screen.leaderboardSelectScene = flow::To(scene, "backButton");
}

void BuildMoreShikatsu(platform::Engine& e) {
  BuildMoreBoard<leaderboard::LeaderboardFromMoreController>(e, flow::kMoreShikatsuLeaderboard,
                                                             "leaderboardFromMoreController", "SHIKATSU", "STREAK");
}
void BuildMoreLifetime(platform::Engine& e) {
  BuildMoreBoard<leaderboard::More_LeaderboardLifetime>(e, flow::kMoreLifetimeLeaderboard, "moreLeaderboardLifetime",
                                                        "LIFETIME WINS", "WINS", "RATING");
}
void BuildMoreStreak(platform::Engine& e) {
  BuildMoreBoard<leaderboard::More_LeaderboardStreak>(e, flow::kMoreStreakLeaderboard, "moreLeaderboardStreak",
                                                      "WIN STREAK", "STREAK", "RATING");
}

const bool kShikatsu =
    platform::SceneCatalog::Register(std::string(flow::kMoreShikatsuLeaderboard), &BuildMoreShikatsu);
const bool kLifetime =
    platform::SceneCatalog::Register(std::string(flow::kMoreLifetimeLeaderboard), &BuildMoreLifetime);
const bool kStreak = platform::SceneCatalog::Register(std::string(flow::kMoreStreakLeaderboard), &BuildMoreStreak);

}  // namespace
}  // namespace scenes
