#pragma once

#include <initializer_list>
#include <string_view>

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace leaderboard {

// What a leaderboard exit does before its screen goes.
struct LeaveSteps {
  bool stopArenaSounds = false;  // the crowds and ambiences a match left playing
  bool clearRun = false;         // the local run ends
};

// The one way the leaderboard screens and menus are left: the stop and clear
// steps, then their panels and buttons hidden (so no second press starts
// another transition), then the screen-swipe transition to `loadOp`.
void LeaveScreen(platform::Component& screen, LeaveSteps steps, std::initializer_list<platform::GameObject*> hide,
                 platform::GameObject* screenSwipe, std::string_view loadOp, float loadTime);

}  // namespace leaderboard
