#include "client/headless_demo.h"

#include <ostream>
#include <string>

#include "client/tap_input.h"
#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "platform/engine/scene_catalog.h"

namespace client {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* kHeights[3] = {"high", "mid", "low"};

int SelectedHeight(const duel::FighterFlags& f) {
  if (f.highAttackSelected) return 0;
  if (f.midAttackSelected) return 1;
  if (f.lowAttackSelected) return 2;
  return -1;
}

int TauntHeight(const duel::FighterFlags& f) {
  if (f.highTaunt) return 0;
  if (f.midTaunt) return 1;
  if (f.lowTaunt) return 2;
  return -1;
}

std::string Name(int h) { return h < 0 ? "nothing" : kHeights[h]; }

// The player's choice, through the arena's toggles when the scene has them.
void Choose(platform::Engine& e, duel::PlayerOneController& p1, bool taunt, int h) {
  static const char* kTaunts[3] = {"highTauntToggle", "midTauntToggle", "lowTauntToggle"};
  static const char* kAttacks[3] = {"highAttackToggle", "midAttackToggle", "lowAttackToggle"};
  static const char* kTauntOps[3] = {"TauntHigh", "TauntMid", "TauntLow"};
  static const char* kAttackOps[3] = {"SelectHighAttack", "SelectMidAttack", "SelectLowAttack"};
  if (PressFirstNamed(e, {taunt ? kTaunts[h] : kAttacks[h]})) return;
  e.Call(p1, taunt ? kTauntOps[h] : kAttackOps[h]);
}

}  // namespace

int RunHeadlessDemo(driver::GameHost& host, std::ostream& out, float maxSeconds) {
  platform::Engine& e = host.engine();
  const char* scene = platform::SceneCatalog::BuilderFor("Arena") ? "Arena" : "DuelCore";
  if (!e.LoadSceneNow(scene)) {
    out << "error: cannot build the " << scene << " scene\n";
    return 1;
  }
  // Straight into the arena, as a resumed match would be: a character and a rank are needed.
  if (auto* gm = e.FindFirst<core::GameManager>()) {
    if (core::CharacterCode(*gm) == 0) core::SetCharacterFromCode(*gm, 1);
    if (!gm->easy && !gm->medium && !gm->hard && !gm->chaos) core::SetDifficultyFromCode(*gm, 1);
  }
  out << "demo: a bot duels the computer in the " << scene << " scene\n";
  int round = 0;
  bool chosen = false, resolved = false;
  double endAt = -1;
  const std::string startScene = e.CurrentSceneName();
  for (float t = 0; t < maxSeconds; t += kDt) {
    auto* timer = e.FindFirst<duel::Timer>();
    auto* p1 = e.FindFirst<duel::PlayerOneController>();
    auto* p2 = e.FindFirst<duel::PlayerTwoController>();
    if (timer && p1 && p2) {
      if (timer->timer04 && !chosen) {
        chosen = true;
        ++round;
        const int taunt = e.random().Range(0, 2), attack = e.random().Range(0, 2);
        Choose(e, *p1, true, taunt);
        Choose(e, *p1, false, attack);
        out << "round " << round << ": you taunt " << Name(taunt) << " and ready a " << Name(attack)
            << " attack; the opponent taunts " << Name(TauntHeight(*p2)) << "\n";
      }
      if (timer->resultCode01Done && !resolved) {
        resolved = true;
        const int mine = SelectedHeight(*p1), theirs = SelectedHeight(*p2);
        std::string outcome = "no exchange";
        if (p1->highDraw || p1->midDraw || p1->lowDraw)
          outcome = "blades clash: a draw";
        else if (p1->highHit || p1->midHit || p1->lowHit || p1->highHitDie || p1->midHitDie || p1->lowHitDie)
          outcome = "you are struck";
        else if (p1->highAttack || p1->midAttack || p1->lowAttack || p1->highAttackWin || p1->midAttackWin ||
                 p1->lowAttackWin)
          outcome = "you strike the opponent";
        out << "  strike! you attack " << Name(mine) << ", the opponent " << Name(theirs) << ": " << outcome << " (you "
            << timer->PlayerOneCurrentHealth << " hp, opponent " << timer->PlayerTwoCurrentHealth << " hp)\n";
        if ((timer->PlayerOneCurrentHealth <= 0 || timer->PlayerTwoCurrentHealth <= 0) && endAt < 0) {
          out << (timer->PlayerOneCurrentHealth > 0 ? "you win the match\n" : "you lose the match\n");
          endAt = t + 4;
        }
      }
      if (!timer->resultCode01Done && resolved) {
        resolved = false;
        chosen = false;
      }
    }
    e.Frame(kDt);
    for (const auto& err : e.TakeErrors()) out << "error: " << err << "\n";
    for (const auto& line : host.device().TakeNewLogLines()) out << "log: " << line << "\n";
    if (e.CurrentSceneName() != startScene) {
      out << "the game moves on to " << e.CurrentSceneName() << "\n";
      break;
    }
    if (endAt >= 0 && t >= endAt) break;
  }
  if (endAt < 0 && e.CurrentSceneName() == startScene) {
    out << "demo: the match did not end within " << static_cast<int>(maxSeconds) << " s\n";
    host.Shutdown();
    return 1;
  }
  out << "demo over\n";
  host.Shutdown();
  return 0;
}

}  // namespace client
