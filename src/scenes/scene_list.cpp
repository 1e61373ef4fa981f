#include "platform/engine/scene_catalog.h"

namespace scenes {
namespace {

// The ordered scene list: positions 0-25 are part of the game (main menu at
// 1, quest at 24, quest leaderboard at 25); screens of our own follow them.
const bool kOrdered = platform::SceneCatalog::SetOrder({
    "Splash",                         // 0
    "MainMenu",                       // 1
    "ModeSelect",                     // 2
    "DifficultySelect",               // 3
    "PlayerSelect",                   // 4
    "Arena",                          // 5
    "MatchResults",                   // 6
    "ShikatsuLeaderboard",            // 7
    "Dojo",                           // 8
    "DojoOrRules",                    // 9
    "Rules",                          // 10
    "MoreMenu",                       // 11
    "Credits",                        // 12
    "Contact",                        // 13
    "LeaderboardSelect",              // 14
    "MoreShikatsuLeaderboard",        // 15
    "MoreLifetimeLeaderboard",        // 16
    "MoreStreakLeaderboard",          // 17
    "OnlinePlayerSelect",             // 18
    "ConnectMenu",                    // 19
    "OnlineArena",                    // 20
    "OnlineMatchResults",             // 21
    "OnlineWinStreakLeaderboard",     // 22
    "OnlineLifetimeWinsLeaderboard",  // 23
    "Quest",                          // 24
    "QuestLeaderboard",               // 25
    // Our own screens, after the game's.
    "Settings",  // 26
});

}  // namespace
}  // namespace scenes
