// "Quest" (scene 24): three maps of nodes over one map screen, and the steps
// a node plays: the swipe, the boss banner, the battle, the post-battle
// screen, the new-map banner and the rest. Each step is one object that
// serves every node, so each starts clean whenever it shows.
#include <cmath>
#include <string>
#include <vector>

#include "core/sound_cues.h"
#include "duel/camera_shake.h"
#include "leaderboard/quest_scorely_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene_catalog.h"
#include "platform/physics/collider2d.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "quest/battle/crit_text_behavior.h"
#include "quest/battle/quest_battle_controller.h"
#include "quest/battle/quest_battle_opponent.h"
#include "quest/battle/quest_battle_player.h"
#include "quest/battle/quest_battle_timer.h"
#include "quest/flow/quest_screen_swipe.h"
#include "quest/flow/quest_screen_swipe_trigger.h"
#include "quest/flow/quest_transition_controller.h"
#include "quest/flow/quest_ui_animation_controller.h"
#include "quest/map/node.h"
#include "quest/map/node_starting_point.h"
#include "quest/map/quest_map_guide.h"
#include "quest/map/quest_mode_player.h"
#include "quest/map/quest_pause_controller.h"
#include "quest/music/quest_music_manager.h"
#include "quest/progress/quest_mode_manager.h"
#include "quest/rewards/node_level_up.h"
#include "quest/rewards/quest_post_battle_screen_controller.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/fighter_clips.h"
#include "scenes/quest_clips.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

using platform::GameObject;
using platform::Ref;
using quest::Node;

// Drawing layers of the quest: the map below, a node's steps above it.
enum Layer {
  kMapLayer = 0,
  kEdgeLayer = 1,
  kStartLayer = 2,
  kNodeLayer = 3,
  kTokenLayer = 4,
  kGuideLayer = 5,
  kMapPanelLayer = 6,
  kClimateLayer = 20,
  kFighterLayer = 21,
  kBattlePanelLayer = 25,
  kCritButtonLayer = 28,
  kCritTextLayer = 29,
  // The pieces of this screen reach five layers up: the level-up banner is on 33, the reward
  // pop-up on 36 and its buttons on 37. That stays just under kBannerLayer at 38, so moving either
  // constant must keep this distance.
  kPostBattleLayer = 32,
  kBannerLayer = 38,
  kPauseLayer = 40,
  kGameOverLayer = 45,
};

// The map's stat panel stands at the left; what shows over the map (its
// title, the banners of a node's steps) stands in the room right of it, so
// that nothing covers the player's statistics.
constexpr float kStatPanelX = 150, kStatPanelY = 360, kStatPanelWidth = 250, kStatPanelHeight = 470;
constexpr float kBesidePanelX = (kStatPanelX + kStatPanelWidth / 2 + kScreenWidth) / 2;

// The starting values of a fresh quest, in one place. A new player has the
// health for seven or eight of a first-map opponent's blows (power 1-3,
// doubled on a critical hit) and the power to fell one in one to three
// strikes; every level (4 EXP to the second, then 2 more each) adds a point
// where the player chooses. The second map's opponents (levels 6-11) strike
// as hard as a fresh player's whole power and take several blows, so a
// careless round costs dearly there; a player who levelled on the way reaches
// the third. The bot's figures over 100 seeds (bench/quest): 95% of runs
// clear the first map, 86% the second, 68% the third.
struct StartingValues {
  // BuildQuest copies these one by one into the QuestModeManager. The EXP needed for the next
  // level is not kept here, because it is derived from the level through ExpNeededFor and would
  // otherwise have to be changed in two places.
  int level, health, maxHealth, power, exp;
};
constexpr StartingValues kFreshQuest = {1, 15, 15, 2, 0};

// A node of a map, as data: where it stands, its own level and climate, a kind
// it keeps (-1: rolled), whether it is an entry or the boss, its successors.
struct NodeSpec {
  // The centre of the node in screen coordinates. PlaceMap uses the same point for the icon and
  // for the ends of its edges, so moving a node moves its roads too.
  float x, y;
  // The climate numbers follow the order in which PlaceBattle adds its backdrops to the
  // controller's climates, so a new climate needs an entry at the same position there.
  int level, climate, customType;
  bool first, boss;
  // Zero-based positions in the same map's node list, while object names count from one: successor
  // 2 of map1 is the object map1Node03. Inserting a node in the middle of a list shifts the
  // numbers after it, and each reference to them must follow.
  std::vector<int> next;
};
// The name is also the prefix of the names of the map's ground, title, start, nodes and edges, so
// it must differ from map to map.
struct MapSpec {
  const char* name;
  const char* title;
  float startX, startY;
  std::vector<NodeSpec> nodes;
};

// Climates: 0 woods, 1 docks, 2 dojo, 3 woods at dusk, 4 docks at night.
const std::vector<MapSpec>& Maps() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. In these tables each successor stands later in the list and one level higher than its
  // node, so a road cannot loop. In map1, node 0 leads to 2 or 3, 2 leads to 5, and 5 to the boss
  // at 7, through levels 1, 2, 3 and 4. Only the boss has no successors.
  static const std::vector<MapSpec> maps = {
      {"map1",
       "BAMBOO ROAD",
       400,
       380,
       {
           {540, 250, 1, 0, -1, true, false, {2, 3}},
           {540, 510, 1, 1, -1, true, false, {3, 4}},
           {700, 180, 2, 0, -1, false, false, {5}},
           {700, 380, 2, 3, -1, false, false, {5, 6}},
           {700, 580, 2, 1, Node::kRest, false, false, {6}},
           {880, 270, 3, 2, -1, false, false, {7}},
           {880, 490, 3, 4, -1, false, false, {7}},
           {1080, 380, 4, 2, Node::kMajor, false, true, {}},
       }},
      {"map2",
       "MOUNTAIN PASS",
       390,
       380,
       {
           {520, 380, 1, 0, -1, true, false, {1, 2}},
           {650, 220, 2, 3, -1, false, false, {3}},
           {650, 540, 2, 0, -1, false, false, {4, 5}},
           {790, 160, 3, 2, -1, false, false, {6}},
           {790, 380, 3, 3, -1, false, false, {6, 7}},
           {790, 600, 3, 1, -1, false, false, {7}},
           {940, 260, 4, 4, -1, false, false, {8}},
           {940, 500, 4, 2, Node::kMajor, false, false, {8}},
           {1070, 380, 5, 0, Node::kRest, false, false, {9}},
           {1180, 380, 6, 4, Node::kMajor, false, true, {}},
       }},
      {"map3",
       "CASTLE GATE",
       380,
       380,
       {
           {500, 260, 1, 1, -1, true, false, {2, 3}},
           {500, 500, 1, 0, -1, true, false, {3, 4}},
           {620, 160, 2, 3, -1, false, false, {5}},
           {620, 380, 2, 2, -1, false, false, {5, 6}},
           {620, 600, 2, 4, -1, false, false, {6}},
           {760, 260, 3, 0, -1, false, false, {7, 8}},
           {760, 500, 3, 1, Node::kRest, false, false, {8}},
           {900, 160, 4, 3, -1, false, false, {9}},
           {900, 420, 4, 4, -1, false, false, {9, 10}},
           {1040, 280, 5, 2, -1, false, false, {11}},
           {1040, 540, 5, 0, Node::kMajor, false, false, {11}},
           {1170, 400, 6, 2, Node::kMajor, false, true, {}},
       }},
  };
  return maps;
}

// Pointers to the shared step objects. BuildQuest fills them all before it places the first map,
// because PlaceMap copies them into the nodes and a pointer set later would not reach them.
struct Steps {
  GameObject* swipe = nullptr;
  GameObject* bossIntro = nullptr;
  GameObject* battle = nullptr;
  GameObject* postBattle = nullptr;
  GameObject* newMap = nullptr;
  GameObject* rest = nullptr;
};

// A caption at the left of a row and its number at the right, `half` from its centre.
platform::TextLabel& Value(platform::Engine& e, const char* name, GameObject* parent, const char* caption, float x,
                           float y, float half, float size = 30) {
  // The caption starts at x - half and the number ends at x + half, so a longer number grows
  // towards the caption. With x 0 and half 115 the row runs from -115 to 115, and at size 30 the
  // caption is 21 high. Only the number's label is returned, since that is the part the callers
  // hand to a controller.
  auto& cap = Label(e, std::string(name) + "Caption", parent, caption, x - half, y, size * 0.7f);
  cap.align = platform::TextLabel::Align::kLeft;
  auto& value = Label(e, name, parent, "0", x + half, y, size);
  value.align = platform::TextLabel::Align::kRight;
  return value;
}

// Draws a road as one flat bar, 10 thick, laid between two points and turned to their slope. It
// runs from centre to centre; kEdgeLayer is below the start and node layers, so the icons cover
// both ends.
GameObject& Edge(platform::Engine& e, GameObject& map, const std::string& name, float x0, float y0, float x1,
                 float y1) {
  // From (540, 250) to (700, 180) the differences are 160 and -70, so the bar is about 174.6 long,
  // is centred on (620, 215) and is turned by about -23.6 degrees.
  const float dx = x1 - x0, dy = y1 - y0;
  auto& edge = Panel(e, name, &map, "quest.edge", (x0 + x1) / 2, (y0 + y1) / 2, std::sqrt(dx * dx + dy * dy), 10, {},
                     kEdgeLayer);
  // The two-argument arctangent keeps the direction's sign and also copes with a vertical road,
  // where dx is 0 and a plain division would fail. rotationZ gets the angle in degrees, hence the
  // factor.
  edge.rotationZ = std::atan2(dy, dx) * 180.f / 3.14159265f;
  return edge;
}

void PlaceMap(platform::Engine& e, quest::QuestModeManager& manager, int id, const MapSpec& spec, const Steps& steps) {
  auto& map = Hidden(Place(e, spec.name, nullptr));
  manager.maps.push_back(&map);
  Panel(e, std::string(spec.name) + "Ground", &map, "quest.map", kScreenWidth / 2, kScreenHeight / 2, kScreenWidth,
        kScreenHeight, {}, kMapLayer);
  // Over the stat panel, clear of the banner an ad may show at the top centre.
  auto& title = Label(e, std::string(spec.name) + "Title", &map, spec.title, kStatPanelX, 72, 30);
  title.color = {70, 44, 30, 255};
  auto& start = Panel(e, std::string(spec.name) + "Start", &map, "quest.start", spec.startX, spec.startY, 56, 56, {},
                      kStartLayer);
  start.AddComponent<quest::NodeStartingPoint>().mapID = id;
  start.AddComponent<platform::Collider2D>(platform::Collider2D::Circle(20));

  std::vector<Node*> nodes;
  for (std::size_t i = 0; i < spec.nodes.size(); ++i) {
    const NodeSpec& n = spec.nodes[i];
    char name[48];
    std::snprintf(name, sizeof name, "%sNode%02zu", spec.name, i + 1);
    auto& o = Panel(e, name, &map, n.boss ? "quest.node.boss" : "quest.node", n.x, n.y, n.boss ? 84 : 64,
                    n.boss ? 84 : 64, {}, kNodeLayer);
    auto& node = o.AddComponent<Node>();
    node.anim = &Animate(o, NodeIconClips());
    node.nodeLevel = n.level;
    node.nodeClimate = n.climate;
    node.customNode = n.customType >= 0;
    if (node.customNode) node.nodeType = n.customType;
    node.isFirstNode = n.first;
    node.bossNode = n.boss;
    node.levelUpNode = steps.rest;
    if (n.boss)
      node.steps = {steps.swipe, steps.bossIntro, steps.battle, steps.postBattle, steps.newMap};
    else
      node.steps = {steps.swipe, steps.battle, steps.postBattle};
    o.AddComponent<platform::Collider2D>(platform::Collider2D::Circle(26));
    o.AddComponent<platform::Button>(node, "UpdatePlayerPosition");
    nodes.push_back(&node);
  }
  for (std::size_t i = 0; i < spec.nodes.size(); ++i) {
    const NodeSpec& n = spec.nodes[i];
    if (n.first) Edge(e, map, nodes[i]->gameObject().name() + "FromStart", spec.startX, spec.startY, n.x, n.y);
    for (int next : n.next) {
      nodes[i]->nextNodes.push_back(nodes[static_cast<std::size_t>(next)]);
      const NodeSpec& to = spec.nodes[static_cast<std::size_t>(next)];
      Edge(e, map, nodes[i]->gameObject().name() + "To" + std::to_string(next + 1), n.x, n.y, to.x, to.y);
    }
  }
}

// The map's guide for a new player: what to do, above the nodes, and what
// each icon means, along the foot of the map below the lowest nodes.
void PlaceGuide(platform::Engine& e, quest::QuestMapGuide& guide) {
  auto& root = Hidden(Place(e, "questGuide", nullptr));
  guide.guide = &root;
  // On the ground, as the map's title is: drawn after the maps, beneath the nodes it stays clear of.
  Label(e, "questGuideHint", &root, "Tap a glowing node to walk there. Beat the boss to go on.", kBesidePanelX, 102, 24,
        {70, 44, 30, 255});
  const float left = kStatPanelX + kStatPanelWidth / 2 + 30, right = kScreenWidth - 16;
  auto& key = Panel(e, "questGuideKey", &root, "panel", (left + right) / 2, 683, right - left, 52, {}, kGuideLayer);
  struct Entry {
    const char* name;
    const char* look;
    const char* caption;
  };
  const Entry entries[] = {{"questKeyFight", "quest.key.minor", "FIGHT"},
                           {"questKeyHardFight", "quest.key.major", "HARD FIGHT"},
                           {"questKeyRest", "quest.key.rest", "REST: HEAL"},
                           {"questKeyBoss", "quest.key.boss", "BOSS"}};
  const float cell = (right - left) / 4;
  for (int i = 0; i < 4; ++i) {
    const float x = -(right - left) / 2 + cell * static_cast<float>(i) + 34;
    Panel(e, entries[i].name, &key, entries[i].look, x, 0, 38, 38, {}, kGuideLayer + 1);
    auto& caption = Label(e, std::string(entries[i].name) + "Caption", &key, entries[i].caption, x + 28, 0, 19);
    caption.align = platform::TextLabel::Align::kLeft;
  }
}

void PlaceMapPanel(platform::Engine& e, quest::QuestModeManager& m, quest::QuestPauseController& pause,
                   quest::QuestMapGuide& guide) {
  auto& holder = Hidden(Panel(e, "mapUIHolder", nullptr, "panel", kStatPanelX, kStatPanelY, kStatPanelWidth,
                              kStatPanelHeight, {}, kMapPanelLayer));
  m.mapUIHolder = &holder;
  Label(e, "mapStatsTitle", &holder, "RONIN", 0, -195, 36);
  m.playerLevelText = &Value(e, "playerLevelText", &holder, "LEVEL", 0, -130, 100);
  m.playerHealthText = &Value(e, "playerHealthText", &holder, "HEALTH", 0, -80, 100);
  m.playerMaxHealthText = &Value(e, "playerMaxHealthText", &holder, "MAX HEALTH", 0, -30, 100);
  m.playerPowerText = &Value(e, "playerPowerText", &holder, "POWER", 0, 20, 100);
  m.currentEXPText = &Value(e, "currentEXPText", &holder, "EXP", 0, 70, 100);
  m.expNeededText = &Value(e, "expNeededText", &holder, "NEXT LEVEL", 0, 120, 100);
  ButtonFor(e, "mapPauseButton", &holder, pause, "PauseButton", "PAUSE", 0, 190, 180, 60);

  auto& screen = Hidden(Panel(e, "pauseScreen", &holder, "popup", 640 - kStatPanelX, kScreenHeight / 2 - kStatPanelY,
                              560, 470, {}, kPauseLayer));
  pause.pauseScreen = &screen;
  Label(e, "mapPauseTitle", &screen, "PAUSED", 0, -170, 44);
  Label(e, "mapPauseNote", &screen, "The road waits; time does not.", 0, -112, 26);
  ButtonFor(e, "mapResumeButton", &screen, pause, "ResumeButton", "RESUME", 0, -35);
  // The guide again, with the pause panel out of its way.
  ButtonFor(e, "mapGuideButton", &screen, guide, "ShowGuide", "MAP GUIDE", 0, 55).OnClick(pause, "ResumeButton");
  ButtonFor(e, "mapExitButton", &screen, pause, "ExitButton", "MAIN MENU", 0, 145);
}

// Serves both sides of the duel: Fighter may be any component with an anim field that takes the
// animator. The fighters start hidden, and the caller adds each one to the controller's list for
// its side.
template <class Fighter>
Fighter& PlaceQuestFighter(platform::Engine& e, GameObject& battle, const char* name, Character c, Side side,
                           platform::Color tint) {
  const float x = side == Side::kPlayer ? duel_kit::kPlayerX : duel_kit::kOpponentX;
  auto& o = Hidden(Panel(e, name, &battle, std::string("fighter.") + CharacterName(c), x, duel_kit::kFighterY - 20,
                         duel_kit::kFighterWidth, duel_kit::kFighterHeight, tint, kFighterLayer));
  // The pictures are mirrored for the opponent so that one set serves both sides. Panel has just
  // added the Visual, so it can be used here at once.
  o.GetComponent<platform::Visual>()->flipX = side == Side::kOpponent;
  auto& fighter = o.AddComponent<Fighter>();
  fighter.anim = &Animate(o, QuestFighterClips(c, side));
  return fighter;
}

GameObject& CritText(platform::Engine& e, const char* name, GameObject& parent, const char* text, float x, float y,
                     platform::Color color) {
  auto& o = Hidden(Place(e, name, &parent, x, y));
  // The label is given no layer of its own, so a small Visual on the same object carries
  // kCritTextLayer.
  o.AddComponent<platform::Visual>("quest.crit", 10, 10, color, kCritTextLayer);
  o.AddComponent<platform::TextLabel>(text, 48, color);
  auto& rise = o.AddComponent<quest::CritTextBehavior>();
  rise.resetTime = 0.9f;
  rise.moveSpeed = 90;
  return o;
}

void PlaceBattle(platform::Engine& e, GameObject& battle) {
  auto& c = battle.AddComponent<quest::QuestBattleController>();
  const char* climates[5][2] = {{"climateWoods", "backdrop.woods"},
                                {"climateDocks", "backdrop.docks"},
                                {"climateDojo", "backdrop.dojo"},
                                {"climateDusk", "backdrop.woods"},
                                {"climateNight", "backdrop.docks"}};
  const platform::Color climateTint[5] = {{}, {}, {}, {255, 170, 120, 255}, {120, 140, 220, 255}};
  for (int i = 0; i < 5; ++i) {
    c.climates.push_back(&Hidden(Panel(e, climates[i][0], &battle, climates[i][1], kScreenWidth / 2, kScreenHeight / 2,
                                       kScreenWidth, kScreenHeight, climateTint[i], kClimateLayer)));
  }

  const Character players[4] = {Character::kHitori, Character::kIbara, Character::kMai, Character::kNagatomo};
  const char* playerNames[4] = {"questHitori", "questIbara", "questMai", "questNagatomo"};
  std::vector<quest::QuestBattlePlayer*> fighters;
  for (int i = 0; i < 4; ++i) {
    auto& p = PlaceQuestFighter<quest::QuestBattlePlayer>(e, battle, playerNames[i], players[i], Side::kPlayer, {});
    c.playerCharacters.push_back(&p.gameObject());
    fighters.push_back(&p);
  }
  // The road's opponents: the four fighters' builds in darker colours, and the dummy's straw warlord.
  struct Rival {
    const char* name;
    Character build;
    platform::Color tint;
  };
  const Rival rivals[5] = {{"rivalRonin", Character::kHitori, {150, 120, 120, 255}},
                           {"rivalBandit", Character::kIbara, {170, 150, 110, 255}},
                           {"rivalDuelist", Character::kMai, {140, 150, 190, 255}},
                           {"rivalWarlord", Character::kNagatomo, {160, 110, 110, 255}},
                           {"rivalScarecrow", Character::kDummy, {200, 180, 130, 255}}};
  for (const Rival& r : rivals) {
    c.opponentCharacters.push_back(
        &PlaceQuestFighter<quest::QuestBattleOpponent>(e, battle, r.name, r.build, Side::kOpponent, r.tint)
             .gameObject());
  }

  // Below the banner an ad may show at the top centre, as in the arena.
  auto& clock =
      Panel(e, "timer", &battle, "clock", kScreenWidth / 2, duel_kit::kClockY, 140, 90, {}, kBattlePanelLayer);
  auto& timer = clock.AddComponent<quest::QuestBattleTimer>();
  timer.anim = &Animate(clock, ClockClips());
  // The first lead-in gives SetupTimer (at 0.1 s) time to set the first countdown.
  timer.countdownToCountdown = 3.0f;
  timer.countdown = 5.9f;

  // Beside the banner an ad may show at the top centre, not under it.
  constexpr float kStatsX = 164, kStatsWidth = 280, kSpread = 105;
  auto& mine = Panel(e, "playerStats", &battle, "panel", kStatsX, 95, kStatsWidth, 150, {}, kBattlePanelLayer);
  c.playerLevelText = &Value(e, "playerLevelText", &mine, "LEVEL", 0, -40, kSpread);
  c.playerHealthText = &Value(e, "playerHealthText", &mine, "HEALTH", 0, 0, kSpread);
  c.playerPowerText = &Value(e, "playerPowerText", &mine, "POWER", 0, 40, kSpread);
  auto& theirs =
      Panel(e, "opponentStats", &battle, "panel", kScreenWidth - kStatsX, 110, kStatsWidth, 190, {}, kBattlePanelLayer);
  c.opponentLevelText = &Value(e, "opponentLevelText", &theirs, "LEVEL", 0, -60, kSpread);
  c.opponentHealthText = &Value(e, "opponentHealthText", &theirs, "HEALTH", 0, -20, kSpread);
  c.opponentPowerText = &Value(e, "opponentPowerText", &theirs, "POWER", 0, 20, kSpread);
  auto& style = Label(e, "opponentStyleText", &theirs, "", 0, 62, 28);
  style.color = {250, 210, 120, 255};
  c.opponentStyleText = &style;

  // The player's three attacks, lit while chosen; each is bound to every variant.
  auto& bar = duel_kit::Bar(e, "attackBar", &battle, "ATTACK", kScreenWidth / 2);
  OnLayer(bar, kBattlePanelLayer);
  const char* names[3] = {"highAttackToggle", "midAttackToggle", "lowAttackToggle"};
  const char* ops[3] = {"AttackHigh", "AttackMid", "AttackLow"};
  const char* captions[3] = {"HIGH", "MID", "LOW"};
  for (int i = 0; i < 3; ++i) {
    auto& toggle = duel_kit::BarToggle(e, names[i], bar, i, captions[i]);
    OnLayer(toggle, kBattlePanelLayer + 1);
    auto& button = toggle.AddComponent<platform::Button>();
    for (auto* f : fighters) button.OnClick(*f, ops[i]);
  }
  auto& crit =
      Hidden(Panel(e, "critButton", &battle, "quest.critbutton", kScreenWidth / 2, 300, 230, 96, {}, kCritButtonLayer));
  crit.AddComponent<platform::TextLabel>("CRIT!", 44);
  auto& critPress = crit.AddComponent<platform::Button>();
  for (auto* f : fighters) {
    critPress.OnClick(*f, "CritButton");
    f->critButton = &crit;
  }
  c.playerCrit = &CritText(e, "playerCrit", battle, "CRITICAL!", duel_kit::kOpponentX, 200, {255, 220, 90, 255});
  c.opponentCrit = &CritText(e, "opponentCrit", battle, "CRITICAL!", duel_kit::kPlayerX, 200, {255, 90, 80, 255});

  OnLayer(ButtonFor(e, "pauseButton", &battle, c, "PauseButton", "II", duel_kit::kPauseX, 250, 80, 64).gameObject(),
          kBattlePanelLayer + 1);
  auto& pause =
      Hidden(Panel(e, "pauseScreen", &battle, "popup", kScreenWidth / 2, kScreenHeight / 2, 560, 380, {}, kPauseLayer));
  c.pauseScreen = &pause;
  Label(e, "battlePauseTitle", &pause, "PAUSED", 0, -120, 44);
  Label(e, "battlePauseNote", &pause, "The duel holds its breath.", 0, -60, 26);
  ButtonFor(e, "resumeButton", &pause, c, "ResumeButton", "RESUME", 0, 20);
  ButtonFor(e, "exitButton", &pause, c, "ExitButton", "MAIN MENU", 0, 120);

  auto& over = Hidden(Panel(e, "gameOverScreen", &battle, "popup", kScreenWidth / 2, kScreenHeight / 2, 820, 400,
                            {90, 24, 24, 240}, kGameOverLayer));
  c.gameOverScreen = &over;
  Label(e, "gameOverTitle", &over, "DEFEATED", 0, -122, 72).color = {255, 226, 200, 255};
  Label(e, "gameOverText", &over, "Your road ends here. The next begins anew.", 0, -48, 30);
  // How far the run went.
  c.runMapText = &Value(e, "runMapText", &over, "MAP REACHED", 0, 20, 230, 36);
  c.runDefeatedText = &Value(e, "runDefeatedText", &over, "OPPONENTS DEFEATED", 0, 72, 230, 36);
  c.runLevelText = &Value(e, "runLevelText", &over, "LEVEL REACHED", 0, 124, 230, 36);
}

void PlacePostBattle(platform::Engine& e, GameObject& screen) {
  auto& c = screen.AddComponent<quest::QuestPostBattleScreenController>();
  auto& panel = Panel(e, "postBattlePanel", &screen, "panel", 760, 330, 600, 380, {}, kPostBattleLayer);
  Label(e, "postBattleTitle", &panel, "VICTORY", 0, -140, 56);
  c.expEarnedText = &Value(e, "expEarnedText", &panel, "EXP EARNED", 0, -50, 220, 40);
  c.currentExpText = &Value(e, "currentExpText", &panel, "EXP", 0, 10, 220, 40);
  c.expNeededText = &Value(e, "expNeededText", &panel, "NEXT LEVEL", 0, 70, 220, 40);
  auto& banner = Hidden(Panel(e, "levelUpText", &panel, "quest.banner", 0, 150, 420, 70, {}, kPostBattleLayer + 1));
  banner.AddComponent<platform::TextLabel>("LEVEL UP!", 44, platform::Color{255, 226, 120, 255});
  c.levelUpText = &banner;
  // A child of the whole screen and not of the panel, so its position is in screen coordinates. It
  // spans y 230 to 530 on layer 36 and so covers the level-up banner, which stands at y 480 on
  // layer 33, when both show.
  auto& rewards = Hidden(Panel(e, "levelUpScreen", &screen, "popup", 760, 380, 720, 300, {}, kPostBattleLayer + 4));
  c.levelUpScreen = &rewards;
  Label(e, "levelUpPrompt", &rewards, "Choose your reward", 0, -100, 38);
  // Three buttons 210 wide stand 225 apart, which leaves gaps of 15. The row spans 660 of the
  // pop-up's 720, so a fourth would need a new layout.
  ButtonFor(e, "healButton", &rewards, c, "HealButton", "FULL HEAL", -225, 30, 210, 80);
  ButtonFor(e, "plusHealthButton", &rewards, c, "PlusHealthButton", "+1 MAX HP", 0, 30, 210, 80);
  ButtonFor(e, "plusPowButton", &rewards, c, "PlusPowButton", "+1 POWER", 225, 30, 210, 80);
}

// An animated step: the step itself stands at the origin (a node places its
// steps there), its ribbon in the middle of the map, clear of the stat panel.
GameObject& Banner(platform::Engine& e, const char* name, const char* text, const char* clip) {
  auto& step = Hidden(Place(e, name, nullptr));
  auto& ribbon = Panel(e, std::string(name) + "Ribbon", &step, "quest.banner", kBesidePanelX, kScreenHeight / 2, 760,
                       140, {}, kBannerLayer);
  ribbon.AddComponent<platform::TextLabel>(text, 64, platform::Color{255, 230, 190, 255});
  Animate(step, StepBannerClips(clip, 1.5f));
  return step;
}

void PlaceMusic(platform::Engine& e) {
  auto& root = Place(e, "QuestMusicManager", nullptr);
  auto& music = root.AddComponent<quest::QuestMusicManager>();
  auto source = [&](core::Track t) {
    const core::TrackRow& row = core::RowOf(t);
    auto& src = Place(e, row.name, &root).AddComponent<platform::AudioSource>(row.name, row.seconds, row.loop);
    src.music = true;
    return &src;
  };
  music.mapMusicBaseSource = source(core::Track::kMapMusicBase);
  music.mapMusicDrumsSource = source(core::Track::kMapMusicDrums);
  music.mapMusicBattleDrumsSource = source(core::Track::kMapMusicBattleDrums);
  music.bossMusicSource = source(core::Track::kBossMusic);
}

void BuildQuest(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  Place(e, "QuestScorelyManager", nullptr).AddComponent<leaderboard::QuestScorelyManager>();
  Place(e, "cameraShake", nullptr).AddComponent<duel::CameraShake>();
  PlaceMusic(e);

  auto& manager = Place(e, "QuestModeManager", nullptr).AddComponent<quest::QuestModeManager>();
  manager.playerLevel = kFreshQuest.level;
  manager.playerCurrentHealth = kFreshQuest.health;
  manager.playerMaxHealth = kFreshQuest.maxHealth;
  manager.playerPower = kFreshQuest.power;
  manager.currentEXP = kFreshQuest.exp;
  manager.expNeeded = quest::ExpNeededFor(kFreshQuest.level);

  // The steps, each one object for every node.
  Steps steps;
  steps.swipe = &Hidden(Place(e, "swipeStep", nullptr));
  steps.swipe->AddComponent<quest::QuestScreenSwipeTrigger>();
  steps.bossIntro = &Banner(e, "bossIntro", "THE BOSS", "BossIntro");
  steps.bossIntro->AddComponent<quest::QuestUIAnimationController>().anim =
      steps.bossIntro->GetComponent<platform::Animator>();
  steps.battle = &Hidden(Place(e, "battle", nullptr));
  PlaceBattle(e, *steps.battle);
  steps.postBattle = &Hidden(Place(e, "postBattle", nullptr));
  PlacePostBattle(e, *steps.postBattle);
  steps.newMap = &Banner(e, "newMapBanner", "A NEW ROAD", "NewMap");
  steps.newMap->AddComponent<quest::QuestScreenSwipe>();
  steps.rest = &Hidden(Place(e, "restStep", nullptr));
  auto& rest = steps.rest->AddComponent<quest::NodeLevelUp>();

  for (std::size_t i = 0; i < Maps().size(); ++i) PlaceMap(e, manager, static_cast<int>(i), Maps()[i], steps);

  auto& token = Panel(e, "questToken", nullptr, "quest.token", -200, -200, 44, 44, {}, kTokenLayer);
  token.SetTag("Player");
  token.AddComponent<quest::QuestModePlayer>();
  token.AddComponent<platform::Collider2D>(platform::Collider2D::Circle(10));

  auto& pause = Place(e, "QuestPauseController", nullptr).AddComponent<quest::QuestPauseController>();
  auto& guide = Place(e, "QuestMapGuide", nullptr).AddComponent<quest::QuestMapGuide>();
  PlaceGuide(e, guide);
  PlaceMapPanel(e, manager, pause, guide);
  rest.healText = &CritText(e, "healText", *manager.mapUIHolder.get(), "+0 HP", 0, -80, {140, 255, 150, 255});

  auto& transition = Place(e, "QuestTransitionController", nullptr).AddComponent<quest::QuestTransitionController>();
  transition.screenSwipe = &duel_kit::SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kQuest), &BuildQuest);

}  // namespace
}  // namespace scenes
