/*
 * Plays one match without a window: it loads the arena, then steps the engine at a fixed rate
 * while a bot makes the player's moves, and prints each exchange once it is resolved. Each turn of
 * the loop reads the state the previous frame left, lets the bot act, then runs one frame. The
 * loop ends a few seconds after a health runs out, on a scene change or at the time limit. Status
 * 1 means the arena did not load or the time ran out with neither of the other two.
 */
#include "client/headless_demo.h"

#include <ostream>
#include <string>

#include "core/game_manager.h"
#include "driver/bot/player_bot.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"

namespace client {
namespace {

// Time is counted in frames, not read from a clock, so maxSeconds is game time and a run goes as
// fast as the machine allows.
constexpr float kDt = 1.0f / 60.0f;
// Indexed by the numeric value of duel::Height, so the order must follow that enum.
const char* kHeights[3] = {"high", "mid", "low"};

// The height a fighter holds of that kind, or "nothing".
std::string Shown(const duel::FighterFlags& f, duel::FlagKind kind) {
  for (int h = 0; h < 3; ++h) {
    if (f.Flag(kind, static_cast<duel::Height>(h))) return kHeights[h];
  }
  return "nothing";
}

bool AnyOf(const duel::FighterFlags& f, std::initializer_list<duel::FlagKind> kinds) {
  for (duel::FlagKind kind : kinds) {
    if (Shown(f, kind) != "nothing") return true;
  }
  return false;
}

}  // namespace

int RunHeadlessDemo(driver::GameHost& host, std::ostream& out, float maxSeconds) {
  platform::Engine& e = host.engine();
  if (!e.LoadSceneNow("Arena")) {
    out << "error: cannot build the Arena scene\n";
    return 1;
  }
  // Straight into the arena, as a resumed match would be: a character and a rank are needed.
  if (auto* gm = e.FindFirst<core::GameManager>()) {
    if (core::CharacterCode(*gm) == 0) core::SetCharacterFromCode(*gm, 1);
    // A rank is filled in only when none of the four is set, so one already chosen stays.
    if (!gm->easy && !gm->medium && !gm->hard && !gm->chaos) core::SetDifficultyFromCode(*gm, 1);
  }
  out << "demo: a bot duels the computer in the Arena scene\n";
  driver::bot::PlayerBot bot;
  int round = 0;
  bool resolved = false;
  double endAt = -1;
  const std::string startScene = e.CurrentSceneName();
  for (float t = 0; t < maxSeconds; t += kDt) {
    // Looked up again each frame, since e.Frame can change the scene and a kept pointer could go
    // stale.
    auto* timer = e.FindFirst<duel::Timer>();
    auto* p1 = e.FindFirst<duel::PlayerOneController>();
    auto* p2 = e.FindFirst<duel::PlayerTwoController>();
    if (timer && p1 && p2) {
      // The latch prints an exchange once, however many frames the flag stays set, and reopens
      // when the flag drops.
      if (timer->resultCode01Done && !resolved) {
        resolved = true;
        using duel::FlagKind;
        std::string outcome = "no exchange";
        if (AnyOf(*p1, {FlagKind::kDraw}))
          outcome = "blades clash: a draw";
        else if (AnyOf(*p1, {FlagKind::kHit, FlagKind::kHitDie}))
          outcome = "you are struck";
        else if (AnyOf(*p1, {FlagKind::kAttack, FlagKind::kAttackWin}))
          outcome = "you strike the opponent";
        out << "round " << ++round << ": you taunt " << Shown(*p1, FlagKind::kTaunt) << ", the opponent taunts "
            << Shown(*p2, FlagKind::kTaunt) << "\n";
        out << "  strike! you attack " << Shown(*p1, FlagKind::kAttackSelected) << ", the opponent "
            << Shown(*p2, FlagKind::kAttackSelected) << ": " << outcome << " (you " << timer->PlayerOneCurrentHealth
            << " hp, opponent " << timer->PlayerTwoCurrentHealth << " hp)\n";
        if ((timer->PlayerOneCurrentHealth <= 0 || timer->PlayerTwoCurrentHealth <= 0) && endAt < 0) {
          out << (timer->PlayerOneCurrentHealth > 0 ? "you win the match\n" : "you lose the match\n");
          // Four more seconds let the ending play: a health gone at t = 30 stops the loop at about
          // 34.
          endAt = t + 4;
        }
      }
      if (!timer->resultCode01Done) resolved = false;
    }
    // The player's side, through the same toggles a player taps.
    bot.BeforeFrame(e);
    e.Frame(kDt);
    for (const auto& err : e.TakeErrors()) out << "error: " << err << "\n";
    for (const auto& line : host.device().TakeNewLogLines()) out << "log: " << line << "\n";
    if (e.CurrentSceneName() != startScene) {
      out << "the game moves on to " << e.CurrentSceneName() << "\n";
      break;
    }
    if (endAt >= 0 && t >= endAt) break;
  }
  // A decided match counts as success even if the limit cuts those four seconds short.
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
