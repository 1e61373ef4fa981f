#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace leaderboard {
class LeaderboardNameInput;
}

namespace scenes {

// The SHIKATSU name prompt of the match-results screen: a hidden name window
// and the LeaderboardNameInput that opens it in place of
// `matchResultsCanvas` when a SHIKATSU player has no display name yet.
leaderboard::LeaderboardNameInput& PlaceNameInput(platform::Engine& engine, platform::GameObject& matchResultsCanvas);

}  // namespace scenes
