// "OnlineArena" (scene 20): the online duel. The scene itself holds what
// both devices have from the start (the camera, the arena selector, the
// spawner, the transition, both players' controls, the connection-lost
// notice); everything else is an object template that the spawner and the
// arena selector create through the multiplayer service: the match canvas
// with the round clock, both input relays, the ten fighters and the four
// sceneries. Templates wait hidden and are made known to the service here.
#include <array>
#include <string>

#include "duel/camera_shake.h"
#include "duel/vocabulary.h"
#include "online/online_arena_select.h"
#include "online/online_fighters.h"
#include "online/online_player_spawner.h"
#include "online/online_timer.h"
#include "online/online_timer_controllers.h"
#include "online/online_toggle_controllers.h"
#include "online/online_transition.h"
#include "platform/anim/animator.h"
#include "platform/engine/scene_catalog.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/multiplayer/network_view.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/fighter_clips.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_captions.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

using platform::GameObject;
using platform::Ref;

// A hidden template that the service copies by its name.
GameObject& Template(platform::Engine& e, GameObject& o) {
  o.AddComponent<platform::NetworkView>();
  Hidden(o);
  if (auto* service = e.Get<platform::MultiplayerService>()) service->RegisterTemplate(o);
  return o;
}

GameObject& Scenery(platform::Engine& e, const char* name, const char* look) {
  return Template(e, duel_kit::Backdrop(e, name, nullptr, look));
}

// The match canvas: the round clock with its display, the hit points and
// both players' names.
GameObject& CanvasTemplate(platform::Engine& e) {
  auto& canvas = Place(e, "canvas", nullptr);
  auto& timer = canvas.AddComponent<online::Online_Timer>();
  timer.canvas = &canvas;
  // Below the lobby's banner, which may still show.
  auto& clock = Panel(e, "timer", &canvas, "clock", kScreenWidth / 2, 140, 140, 90, {}, duel_kit::kControlLayer);
  timer.anim = &Animate(clock, ClockClips());
  const char* names[6] = {"PlayerOneHP01", "PlayerOneHP02", "PlayerOneHP03",
                          "PlayerTwoHP01", "PlayerTwoHP02", "PlayerTwoHP03"};
  Ref<GameObject>* slots[6] = {&timer.PlayerOneHP01, &timer.PlayerOneHP02, &timer.PlayerOneHP03,
                               &timer.PlayerTwoHP01, &timer.PlayerTwoHP02, &timer.PlayerTwoHP03};
  for (int i = 0; i < 6; ++i) {
    *slots[i] = &Panel(e, names[i], &canvas, "marker.hp", duel_kit::HitPointX(i), duel_kit::kHitPointY, 44, 44, {},
                       duel_kit::kControlLayer);
  }
  timer.playerOneText = &Label(e, "playerOneText", &canvas, "", duel_kit::HitPointX(1), 115, 30);
  timer.playerTwoText = &Label(e, "playerTwoText", &canvas, "", duel_kit::HitPointX(4), 115, 30);
  auto& readout = canvas.AddComponent<OnlineMatchReadout>();
  using duel_kit::PlateSide;
  readout.plates = {&duel_kit::SidePlate(e, "playerOnePlate", &canvas, "", PlateSide::kLeft),
                    &duel_kit::SidePlate(e, "playerTwoPlate", &canvas, "", PlateSide::kRight)};
  readout.taunts = {&duel_kit::SidePlate(e, "playerOneTaunt", &canvas, "", PlateSide::kLeft, 1),
                    &duel_kit::SidePlate(e, "playerTwoTaunt", &canvas, "", PlateSide::kRight, 1)};
  readout.opponentColour = duel_kit::kOpponentSide;
  return Template(e, canvas);
}

// One fighter template: a root at the spawn point, the fighter at its side's place.
template <class Fighter>
GameObject& FighterTemplate(platform::Engine& e, const std::string& name, Character c, Side side) {
  auto& root = Place(e, name, nullptr);
  const float x = side == Side::kPlayer ? duel_kit::kPlayerX : duel_kit::kOpponentX;
  auto& body = Panel(e, name + "Fighter", &root, std::string("fighter.") + CharacterName(c), x, duel_kit::kFighterY,
                     duel_kit::kFighterWidth, duel_kit::kFighterHeight, {}, duel_kit::kWorldLayer);
  body.GetComponent<platform::Visual>()->flipX = side == Side::kOpponent;
  auto& fighter = body.AddComponent<Fighter>();
  fighter.anim = &Animate(body, FighterClips(c, side));
  fighter.matchResults = flow::To(flow::kOnlineArena, "matchOver");
  return Template(e, root);
}

// A player's bars: the relay that shows them binds their toggles to itself.
GameObject& Controls(platform::Engine& e, const char* name) {
  auto& controls = Hidden(Place(e, name, nullptr));
  const char* captions[3] = {"HIGH", "MID", "LOW"};
  auto& taunts = duel_kit::Bar(e, std::string(name) + "TauntBar", &controls, "TAUNT", duel_kit::kTauntBarX);
  auto& attacks = duel_kit::Bar(e, std::string(name) + "AttackBar", &controls, "ATTACK", duel_kit::kAttackBarX);
  for (int i = 0; i < 3; ++i) {
    const duel::HeightWords& w = duel::kHeightWords[i];
    duel_kit::BarToggle(e, w.tauntToggle, taunts, i, captions[i]).AddComponent<platform::Button>();
    duel_kit::BarToggle(e, w.attackToggle, attacks, i, captions[i]).AddComponent<platform::Button>();
  }
  return controls;
}

void BuildOnlineArena(platform::Engine& e) {
  duel_kit::PlaceManagers(e);

  // Seen until the drawn arena's scenery arrives, and by a device that never got into a room.
  duel_kit::Backdrop(e, "waitingBackdrop", nullptr, "backdrop.arena");
  auto& camera = Place(e, "cameraShake", nullptr);
  camera.AddComponent<duel::CameraShake>();
  auto& spawnPoint = Place(e, "spawnPoint", nullptr);

  // The arena selector is the scene's own networked object: the master streams it.
  auto& selectorObject = Place(e, "arenaSelect", nullptr);
  auto& selector = selectorObject.AddComponent<online::Online_ArenaSelect>();
  selectorObject.AddComponent<platform::NetworkView>().sceneViewId = 1;
  // The sceneries are full-screen pictures placed by their centre.
  selector.spawnPoint = &Place(e, "arenaSpawnPoint", nullptr, kScreenWidth / 2, kScreenHeight / 2);
  selector.arenaHolder = &Scenery(e, "arenaHolder", "backdrop.arena");
  selector.dojo = &Scenery(e, "dojo", "backdrop.dojo");
  selector.woods = &Scenery(e, "woods", "backdrop.woods");
  selector.docks = &Scenery(e, "docks", "backdrop.docks");

  auto& p1Controls = Controls(e, "p1Controls");
  auto& p2Controls = Controls(e, "p2Controls");

  auto& spawner = Place(e, "Online_PlayerSpawner", nullptr).AddComponent<online::Online_PlayerSpawner>();
  spawner.spawnPoint = &spawnPoint;
  spawner.canvas = &CanvasTemplate(e);
  auto& one = Place(e, "playerOneTimerController", nullptr);
  one.AddComponent<online::Online_PlayerOneTimerController>().p1Controls = &p1Controls;
  spawner.playerOneTimerController = &Template(e, one);
  auto& two = Place(e, "playerTwoTimerController", nullptr);
  two.AddComponent<online::Online_PlayerTwoTimerController>().p2Controls = &p2Controls;
  spawner.playerTwoTimerController = &Template(e, two);

  const std::array<const char*, 5> weapons = {"katana", "dagger", "longsword", "staff", "dummy"};
  Ref<GameObject>* ones[5] = {&spawner.katanaTemplate01, &spawner.daggerTemplate01, &spawner.longswordTemplate01,
                              &spawner.staffTemplate01, &spawner.dummyTemplate01};
  Ref<GameObject>* twos[5] = {&spawner.katanaTemplate02, &spawner.daggerTemplate02, &spawner.longswordTemplate02,
                              &spawner.staffTemplate02, &spawner.dummyTemplate02};
  for (int i = 0; i < 5; ++i) {
    const std::string base = std::string(weapons[i]) + "Template";
    *ones[i] = &FighterTemplate<online::Online_PlayerOneController>(e, base + "01", kAllCharacters[i], Side::kPlayer);
    *twos[i] = &FighterTemplate<online::Online_PlayerTwoController>(e, base + "02", kAllCharacters[i], Side::kOpponent);
  }

  Place(e, "Online_PlayerOne_ToggleController", nullptr).AddComponent<online::Online_PlayerOne_ToggleController>();
  Place(e, "Online_PlayerTwo_ToggleController", nullptr).AddComponent<online::Online_PlayerTwo_ToggleController>();

  auto& transition = Place(e, "Online_Transition", nullptr).AddComponent<online::Online_Transition>();
  transition.matchResults = flow::To(flow::kOnlineArena, "matchOver");
  transition.mainMenu = flow::To(flow::kOnlineArena, "connectionLost");
  transition.connectionLost =
      &duel_kit::Notice(e, "connectionLost", nullptr, "CONNECTION LOST", kScreenWidth / 2, kScreenHeight / 2, 640, 140);
  transition.screenSwipe = &duel_kit::SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kOnlineArena), &BuildOnlineArena);

}  // namespace
}  // namespace scenes
