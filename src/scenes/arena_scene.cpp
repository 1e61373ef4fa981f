// "Arena": the local duel. The world (arenas and fighters) hangs under the
// shaking camera; the controls, the clock and the hit points are on the
// canvas, which the end of the match and the pause menu's exit hide.
#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "duel/arena_select.h"
#include "duel/camera_shake.h"
#include "duel/lie_tell.h"
#include "duel/paused_controller.h"
#include "duel/player_one_controller.h"
#include "duel/player_one_select.h"
#include "duel/player_two_controller.h"
#include "duel/player_two_select.h"
#include "duel/timer.h"
#include "duel/transition.h"
#include "duel/vocabulary.h"
#include "platform/anim/animator.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/fighter_clips.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_captions.h"
#include "scenes/screen_flow.h"
#include "scenes/settings_panel.h"

namespace scenes {
namespace {

using platform::GameObject;
using platform::Ref;

using duel_kit::kFighterY;
using duel_kit::kOpponentX;
using duel_kit::kPlayerX;
// The tells stand before the opponent at the three heights of its taunt.
constexpr float kTellY[3] = {kFighterY - 140, kFighterY - 40, kFighterY + 60};
constexpr platform::Color kTellColour{255, 236, 120, 255};
using duel_kit::kOpponentSide;
using duel_kit::kPlateColour;

// What the Place functions hand to one another while the scene is built. Each fills some fields
// and reads others as plain pointers, so the order of calls in BuildArena matters. Index i means
// the same character in all the arrays of five, and 0, 1, 2 mean high, mid and low in `tells`.
struct Arena {
  duel::Timer* timer = nullptr;
  duel::ArenaSelect* arenaSelect = nullptr;
  duel::CameraShake* cameraShake = nullptr;
  std::array<GameObject*, 5> oneWrappers{}, twoWrappers{};
  std::array<duel::PlayerOneController*, 5> players{};
  std::array<GameObject*, 5> playerObjects{}, opponentObjects{};
  GameObject* tells[3] = {};
  GameObject* canvas = nullptr;
};

// Builds every backdrop up front and hands them to ArenaSelect, so that choosing an arena needs no
// building.
void PlaceBackdrops(platform::Engine& e, GameObject& world, duel::ArenaSelect& select) {
  // The crowd arena is three pieces: the floor and the stands on either side.
  select.arena0 = &Hidden(duel_kit::Backdrop(e, "arena0", &world, "backdrop.arena"));
  // The stands lie one layer above the floor piece, and mirror each other about x 640, halfway
  // between 160 and 1120.
  select.arena1 =
      &Hidden(Panel(e, "arena1", &world, "backdrop.arena", 160, 260, 320, 420, {}, duel_kit::kBackdropLayer + 1));
  select.arena2 =
      &Hidden(Panel(e, "arena2", &world, "backdrop.arena", 1120, 260, 320, 420, {}, duel_kit::kBackdropLayer + 1));
  select.dojo = &Hidden(duel_kit::Backdrop(e, "dojo", &world, "backdrop.dojo"));
  select.woods = &Hidden(duel_kit::Backdrop(e, "woods", &world, "backdrop.woods"));
  select.docks = &Hidden(duel_kit::Backdrop(e, "docks", &world, "backdrop.docks"));
}

// A template because the two controllers are separate types that share these field names. The
// timer, arena choice and camera shake are copied from `a` here, so they must be set before the
// first fighter is placed.
template <class Fighter>
Fighter& PlaceFighter(platform::Engine& e, Arena& a, GameObject& slot, const char* name, Character c, Side side) {
  // Placed at 0, 0 of its slot, so the slot alone decides where the fighter stands.
  auto& o = Hidden(Panel(e, name, &slot, std::string("fighter.") + CharacterName(c), 0, 0, duel_kit::kFighterWidth,
                         duel_kit::kFighterHeight, {}, duel_kit::kWorldLayer));
  auto* look = o.GetComponent<platform::Visual>();
  // Both sides use the same picture, named after the character; the opponent's is mirrored and
  // tinted, so a match between two of the same character stays readable.
  look->flipX = side == Side::kOpponent;
  if (side == Side::kOpponent) look->color = kOpponentSide;
  auto& fighter = o.AddComponent<Fighter>();
  fighter.anim = &Animate(o, FighterClips(c, side));
  fighter.timer = a.timer;
  fighter.arenaSelect = a.arenaSelect;
  fighter.cameraShake = a.cameraShake;
  return fighter;
}

// Places all ten fighters, five a side. The name tables must keep the order of kAllCharacters,
// since the same index picks the character, its names and its places in `a`; BuildArena and
// PointAtCharacters rely on that order as well.
void PlaceFighters(platform::Engine& e, GameObject& world, Arena& a) {
  const char* oneNames[5] = {"oneHitori", "oneIbara", "oneMai", "oneNagatomo", "oneDummy"};
  const char* twoNames[5] = {"twoHitori", "twoIbara", "twoMai", "twoNagatomo", "twoDummy"};
  const char* playerNames[5] = {"hitori", "ibara", "mai", "nagatomo", "dummy"};
  const char* opponentNames[5] = {"p2Hitori", "p2Ibara", "p2Mai", "p2Nagatomo", "p2Dummy"};
  for (int i = 0; i < 5; ++i) {
    const Character c = kAllCharacters[i];
    // Each character stands in a slot of its own: the slots are what the end
    // of the match hides, the characters what the selections show.
    a.oneWrappers[i] = &Place(e, oneNames[i], &world, kPlayerX, kFighterY);
    auto& p1 = PlaceFighter<duel::PlayerOneController>(e, a, *a.oneWrappers[i], playerNames[i], c, Side::kPlayer);
    // The same flow lookup as Transition gets in BuildArena, so both lead to one results scene.
    p1.matchResults = flow::To(flow::kArena, "matchOver");
    a.players[i] = &p1;
    a.playerObjects[i] = &p1.gameObject();

    a.twoWrappers[i] = &Place(e, twoNames[i], &world, kOpponentX, kFighterY);
    auto& p2 = PlaceFighter<duel::PlayerTwoController>(e, a, *a.twoWrappers[i], opponentNames[i], c, Side::kOpponent);
    // All five opponents share the one set of tells, which PlaceTells must have stored by now;
    // otherwise these would be null.
    p2.lieTellHigh = a.tells[0];
    p2.lieTellMid = a.tells[1];
    p2.lieTellLow = a.tells[2];
    a.opponentObjects[i] = &p2.gameObject();
  }
}

// Names come from kHeightWords and positions from kTellY, so both tables must run in the same
// order, high to low.
void PlaceTells(platform::Engine& e, GameObject& world, Arena& a) {
  for (int i = 0; i < 3; ++i) {
    // One layer above the world, so that a tell is drawn over the fighter it belongs to.
    auto& tell = Hidden(Panel(e, duel::kHeightWords[i].lieTell, &world, "tell", kOpponentX - 90, kTellY[i], 90, 60, {},
                              duel_kit::kWorldLayer + 1));
    tell.AddComponent<duel::lie_tell>();
    Animate(tell, TellClips());
    // A child of the tell, so its position is relative: 46 above the tell's own.
    Label(e, std::string(duel::kHeightWords[i].lieTell) + "Caption", &tell, "TELL!", 0, -46, 24, kTellColour);
    a.tells[i] = &tell;
  }
}

// Needs `a.canvas`, and sets the `a.timer` that the fighters and the readouts copy later.
void PlaceClockAndMarkers(platform::Engine& e, Arena& a) {
  // Below the banner an ad may show at the top centre.
  auto& clock =
      Panel(e, "timer", a.canvas, "clock", kScreenWidth / 2, duel_kit::kClockY, 140, 90, {}, duel_kit::kControlLayer);
  a.timer = &clock.AddComponent<duel::Timer>();
  a.timer->anim = &Animate(clock, ClockClips());
  const char* names[6] = {"PlayerOneHP01", "PlayerOneHP02", "PlayerOneHP03",
                          "PlayerTwoHP01", "PlayerTwoHP02", "PlayerTwoHP03"};
  // Addresses of the timer's own fields, so that one loop can fill them. Entries 0 to 2 are player
  // one's and 3 to 5 player two's, in step with `names` and with the index HitPointX takes.
  Ref<GameObject>* slots[6] = {&a.timer->PlayerOneHP01, &a.timer->PlayerOneHP02, &a.timer->PlayerOneHP03,
                               &a.timer->PlayerTwoHP01, &a.timer->PlayerTwoHP02, &a.timer->PlayerTwoHP03};
  for (int i = 0; i < 6; ++i) {
    *slots[i] = &Panel(e, names[i], a.canvas, "marker.hp", duel_kit::HitPointX(i), duel_kit::kHitPointY, 44, 44, {},
                       duel_kit::kControlLayer);
  }
}

// A bar of three toggles; each is bound to every player character, since the
// one shown is chosen when the match starts.
GameObject& PlaceBar(platform::Engine& e, Arena& a, const char* barName, const char* caption, float x,
                     const char* const names[3], const char* const ops[3], const char* const captions[3]) {
  auto& bar = duel_kit::Bar(e, barName, a.canvas, caption, x);
  for (int i = 0; i < 3; ++i) {
    auto& button = duel_kit::BarToggle(e, names[i], bar, i, captions[i]).AddComponent<platform::Button>();
    // Dereferences every player controller, so the fighters must have been placed before any bar.
    for (auto* p : a.players) button.OnClick(*p, ops[i]);
  }
  return bar;
}

// Builds both bars and the pause popup. It runs after PlaceFighters, because the toggles are bound
// to the controllers, and the controllers are then given the toggles.
void PlaceControls(platform::Engine& e, Arena& a, duel::PausedController& pause) {
  const char *tauntNames[3], *tauntOps[3], *attackNames[3], *attackOps[3];
  // Turns the table of heights into one array per bar and purpose, the form PlaceBar takes.
  for (int i = 0; i < 3; ++i) {
    const duel::HeightWords& w = duel::kHeightWords[i];
    tauntNames[i] = w.tauntToggle;
    tauntOps[i] = w.tauntOp;
    attackNames[i] = w.attackToggle;
    attackOps[i] = w.selectOp;
  }
  // Must follow the order of kHeightWords, or a button would carry the caption of another height.
  const char* captions[3] = {"HIGH", "MID", "LOW"};
  pause.tauntBar = &PlaceBar(e, a, "tauntBar", "TAUNT", duel_kit::kTauntBarX, tauntNames, tauntOps, captions);
  pause.attackBar = &PlaceBar(e, a, "attackBar", "ATTACK", duel_kit::kAttackBarX, attackNames, attackOps, captions);
  // The lookup goes by name, so it has to wait until both bars exist. All five controllers get the
  // same six toggles, whichever character is chosen.
  for (auto* p : a.players) {
    p->highTauntToggle = e.Find(tauntNames[0], true);
    p->midTauntToggle = e.Find(tauntNames[1], true);
    p->lowTauntToggle = e.Find(tauntNames[2], true);
    p->highAttackToggle = e.Find(attackNames[0], true);
    p->midAttackToggle = e.Find(attackNames[1], true);
    p->lowAttackToggle = e.Find(attackNames[2], true);
  }

  pause.pauseButton = &OnLayer(
      ButtonFor(e, "pauseButton", a.canvas, pause, "PauseButton", "II", duel_kit::kPauseX, duel_kit::kPauseY, 80, 64)
          .gameObject(),
      duel_kit::kControlLayer);
  // Its children are placed relative to the popup: the title at -130, then resume, settings and
  // exit 88 apart at -44, 44 and 132.
  auto& screen = Hidden(Panel(e, "pauseScreen", a.canvas, "popup", kScreenWidth / 2, kScreenHeight / 2, 560, 380, {},
                              duel_kit::kPopupLayer));
  pause.pauseScreen = &screen;
  Label(e, "pauseTitle", &screen, "PAUSED", 0, -130, 44);
  ButtonFor(e, "resumeButton", &screen, pause, "ResumeButton", "RESUME", 0, -44);
  PauseSettings(e, a.canvas, screen, 0, 44, duel_kit::kPopupLayer);
  ButtonFor(e, "exitButton", &screen, pause, "ExitButton", "MAIN MENU", 0, 132);
}

// Serves both Transition and PausedController through the cast fields they share. It passes the
// slots and not the fighters in them, so hiding a slot leaves alone which character the selections
// have shown.
void PointAtCharacters(duel::MatchCast& h, const Arena& a) {
  Ref<GameObject>* one[5] = {&h.oneHitori, &h.oneIbara, &h.oneMai, &h.oneNagatomo, &h.oneDummy};
  Ref<GameObject>* two[5] = {&h.twoHitori, &h.twoIbara, &h.twoMai, &h.twoNagatomo, &h.twoDummy};
  for (int i = 0; i < 5; ++i) {
    *one[i] = a.oneWrappers[i];
    *two[i] = a.twoWrappers[i];
  }
}

// Name plates beside the hit points, the opponent's taunt under its plate,
// the heights and the verdict of each exchange, and the boss's introduction.
void PlaceReadouts(platform::Engine& e, const Arena& a) {
  // One component holds all the readouts. The labels below start out empty, and it keeps pointers
  // to them along with the timer and the five opponents.
  auto& r = Place(e, "ExchangeReadout", nullptr).AddComponent<ExchangeReadout>();
  r.timer = a.timer;
  for (int i = 0; i < 5; ++i) {
    // Finds the controller that PlaceFighter added to this object, so the fighters have to exist
    // already.
    r.opponents[i] = a.opponentObjects[i]->GetComponent<duel::PlayerTwoController>();
    std::string name = CharacterName(kAllCharacters[i]);
    // The cast to unsigned char matters: std::toupper is undefined for negative values other than
    // EOF, and a plain char may be negative. `name` is a copy, so the character's own name is
    // unchanged.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    r.opponentNames[i] = name;
  }
  using duel_kit::PlateSide;
  duel_kit::SidePlate(e, "playerPlate", a.canvas, "YOU", PlateSide::kLeft);
  // The opponent's name and taunt stand under its hit points, beside the
  // pause button, clear of the banner an ad may show at the top centre.
  auto under = [&](const char* name, float y, float size) -> platform::TextLabel& {
    auto& l = Label(e, name, a.canvas, "", duel_kit::kPauseX - 56, y, size, duel_kit::kPlateColour);
    // Right-aligned at a point left of the pause button, so a longer name grows away from the
    // button and not across it.
    l.align = platform::TextLabel::Align::kRight;
    return l;
  };
  r.opponentName = &under("opponentPlate", duel_kit::kHitPointY + 42, 28);
  r.opponentTaunt = &under("opponentTaunt", duel_kit::kHitPointY + 77, 22);
  // Each strike height shares its fighter's x, so it stands in that fighter's column.
  r.playerHeight = &Label(e, "playerStrikeHeight", a.canvas, "", kPlayerX, 200, 36, kPlateColour);
  r.opponentHeight = &Label(e, "opponentStrikeHeight", a.canvas, "", kOpponentX, 200, 36, kPlateColour);
  r.verdict = &Label(e, "exchangeVerdict", a.canvas, "", kScreenWidth / 2, 520, 60, {255, 244, 220, 255});
  auto& boss = duel_kit::Notice(e, "bossIntro", a.canvas, "", kScreenWidth / 2, 218, 620, 62);
  r.bossIntro = &boss;
  // The notice is kept twice, as the object and as the label on it, so that the readout can reach
  // both.
  r.bossText = boss.GetComponent<platform::TextLabel>();
}

// Builds the scene in order of need: camera, world and arena choice, then canvas, clock and tells,
// which the fighters point to, then the fighters, which the controls and readouts point to. Moving
// a step ahead of what it reads would copy null pointers.
void BuildArena(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  // Lives only for the build; the components keep copies of its pointers, not a reference to it.
  Arena a;

  auto& camera = Place(e, "cameraShake", nullptr);
  a.cameraShake = &camera.AddComponent<duel::CameraShake>();
  // Only the world is a child of the camera object. The canvas has no parent, so a shake does not
  // move the clock or the controls.
  auto& world = Place(e, "world", &camera);
  a.arenaSelect = &Place(e, "arenaSelect", nullptr).AddComponent<duel::ArenaSelect>();
  PlaceBackdrops(e, world, *a.arenaSelect);

  a.canvas = &Place(e, "canvas", nullptr);
  PlaceClockAndMarkers(e, a);
  PlaceTells(e, world, a);

  // The opponent's choice comes before its fighters wake, so the boss match
  // is known when the opponent draws its first traits.
  auto& opponentSelect = Place(e, "PlayerTwoSelect", nullptr).AddComponent<duel::PlayerTwoSelect>();
  opponentSelect.p2Characters = {"P2SelectHitori", "P2SelectIbara", "P2SelectMai", "P2SelectNagatomo", "P2SelectDummy"};
  auto& playerSelect = Place(e, "PlayerOneSelect", nullptr).AddComponent<duel::PlayerOneSelect>();
  PlaceFighters(e, world, a);
  // The selections get the fighters themselves and not their slots. The indices follow
  // kAllCharacters: 0 hitori, 1 ibara, 2 mai, 3 nagatomo, 4 dummy.
  playerSelect.hitori = a.playerObjects[0];
  playerSelect.ibara = a.playerObjects[1];
  playerSelect.mai = a.playerObjects[2];
  playerSelect.nagatomo = a.playerObjects[3];
  playerSelect.dummy = a.playerObjects[4];
  opponentSelect.p2Hitori = a.opponentObjects[0];
  opponentSelect.p2Ibara = a.opponentObjects[1];
  opponentSelect.p2Mai = a.opponentObjects[2];
  opponentSelect.p2Nagatomo = a.opponentObjects[3];
  opponentSelect.p2Dummy = a.opponentObjects[4];

  // One overlay serves both ways out of the scene, the end of the match and the pause menu's exit.
  auto& swipe = duel_kit::SwipeOverlay(e);
  auto& transition = Place(e, "transition", nullptr).AddComponent<duel::Transition>();
  transition.matchResults = flow::To(flow::kArena, "matchOver");
  transition.canvas = a.canvas;
  transition.screenSwipe = &swipe;
  PointAtCharacters(transition, a);

  auto& pause = Place(e, "PausedController", nullptr).AddComponent<duel::PausedController>();
  pause.mainMenuScene = flow::To(flow::kArena, "exitButton");
  pause.canvas = a.canvas;
  pause.screenSwipe = &swipe;
  PointAtCharacters(pause, a);
  // Comes after the pause controller's own fields are set, and fills in its bars, button and
  // popup.
  PlaceControls(e, a, pause);
  PlaceReadouts(e, a);
}

// Initialising this constant is what registers the scene. BuildArena is local to the file, so the
// catalog entry is the only way to reach it from outside.
const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kArena), &BuildArena);

}  // namespace
}  // namespace scenes
