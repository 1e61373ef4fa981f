// "Splash": the title card; its animation starts the menu music and hands
// over to the main menu.
#include "menus/splash_screen_transition.h"
#include "platform/engine/scene_catalog.h"
#include "scenes/menu_clips.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildSplash(platform::Engine& e) {
  PlacePersistents(e);
  auto& card = Backdrop(e, "SplashScreenTransition", "backdrop.splash");
  auto& splash = card.AddComponent<menus::SplashScreenTransition>();
  splash.mainMenuScene = flow::To(flow::kSplash, "splashOver");
  Animate(card, SplashClips());
  Label(e, "title", &card, "SWORD DUEL", 0, -40, 96);
  Label(e, "subtitle", &card, "three hit points - one rule - no second chances", 0, 60, 30);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kSplash), &BuildSplash);

}  // namespace
}  // namespace scenes
