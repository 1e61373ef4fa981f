#pragma once

// The screen flow, in one table: every scene of the ordered list, where its
// controls lead, which of them Enter and Esc press, its pop-ups and its pause
// panel. The builders set their components' scene-name fields from it, the
// ordered scene list takes its names from it, and the window's keys read it.
// A new screen is one row here (at the end: positions are part of the game)
// and its builder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace scenes::flow {

// The scene names, as the game loads them.
inline constexpr std::string_view kSplash = "Splash";
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kModeSelect = "ModeSelect";
inline constexpr std::string_view kDifficultySelect = "DifficultySelect";
inline constexpr std::string_view kPlayerSelect = "PlayerSelect";
inline constexpr std::string_view kArena = "Arena";
inline constexpr std::string_view kMatchResults = "MatchResults";
inline constexpr std::string_view kShikatsuLeaderboard = "ShikatsuLeaderboard";
inline constexpr std::string_view kDojo = "Dojo";
inline constexpr std::string_view kDojoOrRules = "DojoOrRules";
inline constexpr std::string_view kRules = "Rules";
inline constexpr std::string_view kMoreMenu = "MoreMenu";
inline constexpr std::string_view kCredits = "Credits";
inline constexpr std::string_view kContact = "Contact";
inline constexpr std::string_view kLeaderboardSelect = "LeaderboardSelect";
inline constexpr std::string_view kMoreShikatsuLeaderboard = "MoreShikatsuLeaderboard";
inline constexpr std::string_view kMoreLifetimeLeaderboard = "MoreLifetimeLeaderboard";
inline constexpr std::string_view kMoreStreakLeaderboard = "MoreStreakLeaderboard";
inline constexpr std::string_view kOnlinePlayerSelect = "OnlinePlayerSelect";
inline constexpr std::string_view kConnectMenu = "ConnectMenu";
inline constexpr std::string_view kOnlineArena = "OnlineArena";
inline constexpr std::string_view kOnlineMatchResults = "OnlineMatchResults";
inline constexpr std::string_view kOnlineWinStreakLeaderboard = "OnlineWinStreakLeaderboard";
inline constexpr std::string_view kOnlineLifetimeWinsLeaderboard = "OnlineLifetimeWinsLeaderboard";
inline constexpr std::string_view kQuest = "Quest";
inline constexpr std::string_view kQuestLeaderboard = "QuestLeaderboard";
// Our own screens, after the game's.
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kOnlineRatingLeaderboard = "OnlineRatingLeaderboard";

// One way from a screen to another: the control that takes it (its object
// name), or, for a way no control takes, the moment it happens ("matchOver").
// `when` tells apart two ways of one control ("shikatsuRun").
struct Exit {
  std::string_view by;
  std::string_view to;
  bool control = true;
  std::string_view when = {};
};
// A way out that no control takes.
constexpr Exit Moment(std::string_view moment, std::string_view to) { return {moment, to, false}; }

// A panel shown over its screen; its controls come before the screen's.
struct PopUp {
  std::string_view panel;                 // its object
  std::vector<std::string_view> forward;  // what Enter and Space press on it
  std::vector<std::string_view> back;     // what Esc presses on it
  std::vector<Exit> exits;
};

// How a screen whose design has no back control is left by Esc (a phone's
// back gesture): for `to`, the way its own controls leave, with its
// component's swipe and load time.
struct Leaving {
  platform::GameObject* screenSwipe = nullptr;
  float loadTime = 0;
};
struct BackGesture {
  std::string_view to;
  // The leaving component's swipe and load time; empty when the scene holds none.
  std::optional<Leaving> (*leaving)(const platform::Engine&) = nullptr;
};

struct Screen {
  std::string_view scene = {};
  std::vector<std::string_view> forward = {};  // Enter and Space: the first active one that takes a press
  std::vector<std::string_view> back = {};     // Esc
  std::vector<Exit> exits = {};                // every way to another screen, forward and back ones included
  std::vector<PopUp> popUps = {};              // top first
  bool pausePanel = false;                     // kPauseButton opens a panel that kResumeButton closes
  std::optional<BackGesture> backGesture = {};
};

// The pause panel's two controls, on every screen that has one.
inline constexpr std::string_view kPauseButton = "pauseButton";
inline constexpr std::string_view kResumeButton = "resumeButton";

// The screens, in the order of the game's scene list (position = index).
const std::vector<Screen>& Screens();
// Shown by the ad service over whatever screen is up.
const PopUp& AdPopUp();

// The row of a scene; nullptr when the flow has none (a test's stand-in).
const Screen* Find(std::string_view scene);
// Where `by` leads from `scene` (a pop-up's exits included): what a builder
// puts in a scene-name field. A way the table does not have is a
// std::logic_error, so a builder and the table cannot disagree unseen.
std::string To(std::string_view scene, std::string_view by, std::string_view when = {});

}  // namespace scenes::flow
