// "LeaderboardSelect": the More menu's choice of leaderboard.
#include "leaderboard/more_leaderboard_select_controller.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/leaderboard_scene_kit.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// The controller is placed first because each button takes it as the target of its call; the
// button objects then go back into its fields.
void BuildLeaderboardSelect(platform::Engine& e) {
  PlaceLeaderboardBackground(e);
  auto& select = Place(e, "leaderboardSelect", nullptr).AddComponent<leaderboard::More_LeaderboardSelectController>();
  auto& canvas = Place(e, "canvas", nullptr);
  Label(e, "title", &canvas, "LEADERBOARDS", kScreenWidth / 2, 124, 48);
  struct Choice {
    const char* name;
    const char* op;
    const char* caption;
    platform::Ref<platform::GameObject> leaderboard::More_LeaderboardSelectController::*field;
  };
  using C = leaderboard::More_LeaderboardSelectController;
  // Each row ties an object name, an op, a caption and the controller field that receives the
  // button. The op is a plain string, so the compiler catches a misspelt field but not a misspelt
  // op.
  const Choice choices[] = {
      {"lifetimeButton", "LifetimeButton", "LIFETIME WINS", &C::lifetimeButton},
      {"streakButton", "StreakButton", "WIN STREAK", &C::streakButton},
      {"shikatsuButton", "ShikatsuButton", "SHIKATSU", &C::shikatsuButton},
      {"questButton", "QuestButton", "QUEST", &C::questButton},
  };
  // Centres fall at 205, 300, 395 and 490; buttons 72 high at a step of 95 leave 23 between
  // neighbours.
  float y = 205;
  for (const auto& c : choices) {
    select.*(c.field) =
        &ButtonFor(e, c.name, &canvas, select, c.op, c.caption, kScreenWidth / 2, y, 300, 72).gameObject();
    y += 95;
  }
  select.backButton =
      &ButtonFor(e, "backButton", &canvas, select, "BackButton", "BACK", 140, 660, 200, 72).gameObject();
  select.screenSwipe = &SwipeOverlay(e);
  // The second argument repeats a button's object name from above, so renaming a button means
  // changing both places.
  select.lifetimeScene = flow::To(flow::kLeaderboardSelect, "lifetimeButton");
  select.streakScene = flow::To(flow::kLeaderboardSelect, "streakButton");
  select.shikatsuScene = flow::To(flow::kLeaderboardSelect, "shikatsuButton");
  select.moreScene = flow::To(flow::kLeaderboardSelect, "backButton");
}

const bool kRegistered =
    platform::SceneCatalog::Register(std::string(flow::kLeaderboardSelect), &BuildLeaderboardSelect);

}  // namespace
}  // namespace scenes
