#include "driver/bot/player_bot.h"

#include "core/game_manager.h"
#include "driver/bot/shown_height.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"

namespace driver::bot {
namespace {

using duel::FlagKind;
using duel::Height;

using duel::kHeights;
using duel::kHeightWords;
constexpr const char* kTauntToggles[3] = {kHeightWords[0].tauntToggle, kHeightWords[1].tauntToggle,
                                          kHeightWords[2].tauntToggle};
constexpr const char* kAttackToggles[3] = {kHeightWords[0].attackToggle, kHeightWords[1].attackToggle,
                                           kHeightWords[2].attackToggle};
constexpr const char* kTells[3] = {kHeightWords[0].lieTell, kHeightWords[1].lieTell, kHeightWords[2].lieTell};

int Index(Height h) { return static_cast<int>(h); }

std::optional<Height> Mine(const duel::PlayerOneController& p1, FlagKind kind) {
  for (Height h : kHeights) {
    if (p1.Flag(kind, h)) return h;
  }
  return std::nullopt;
}

}  // namespace

void PlayerBot::BeforeFrame(platform::Engine& engine) {
  if (engine.PendingSceneLoad()) return;
  if (engine.CurrentSceneName() == "Arena") {
    PlayRound(engine);
    return;
  }
  if (engine.CurrentSceneName() == "Dojo") {
    dojo_.BeforeFrame(engine);
    return;
  }
  // Every match meets a fresh opponent with no memory of draws.
  drawnAt_.reset();
  if (engine.CurrentSceneName() == "MatchResults") PressNext(engine);
}

bool PlayerBot::Tap(platform::Engine& engine, const char* object) {
  platform::GameObject* o = engine.Find(object, false);
  auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
  if (!button || !button->Press()) return false;
  ++taps_;
  return true;
}

void PlayerBot::PressNext(platform::Engine& engine) {
  // Once pressed the screen hides its buttons, so this taps once.
  if (platform::GameObject* swipe = engine.Find("screenSwipe", false); swipe) return;
  Tap(engine, "nextButton");
}

void PlayerBot::PlayRound(platform::Engine& engine) {
  auto* p1 = engine.FindFirst<duel::PlayerOneController>();
  auto* p2 = engine.FindFirst<duel::PlayerTwoController>();
  auto* clock = engine.FindFirst<duel::Timer>();
  if (!p1 || !p2 || !clock || engine.timeScale() == 0) return;

  // What the last exchange was: a draw is remembered, any blow forgets it.
  if (auto drew = Mine(*p1, FlagKind::kDraw)) drawnAt_ = *drew;
  if (Mine(*p1, FlagKind::kHit) || Mine(*p1, FlagKind::kAttack)) drawnAt_.reset();
  const bool drawAnswer = core::IsShikatsuRun(engine) && drawnAt_.has_value();

  if (clock->timer00) {
    tellSeen_ = false;
    // Hold one taunt for the round. After a draw, one whose answer differs
    // from the drawn height, so a mind-reader shows itself.
    Height taunt = Height::kMid;
    if (drawAnswer && duel::Answer(taunt) == *drawnAt_) taunt = Height::kHigh;
    if (Mine(*p1, FlagKind::kTaunt) != taunt) Tap(engine, kTauntToggles[Index(taunt)]);
    return;
  }
  if (clock->resultCode01Done) return;
  for (const char* tell : kTells) {
    if (engine.Find(tell, false)) tellSeen_ = true;
  }
  const auto shown = ShownHeight(p2->anim.get(), kTauntParams);  // the opponent's taunt
  const auto mine = Mine(*p1, FlagKind::kTaunt);
  if (!shown || !mine) return;
  const Height t = *shown;

  // Where it will strike, by what it shows: an honest fighter strikes where
  // it taunts; a liar (it has drawn its sword) where the answer to its taunt
  // is beaten; one still answering a draw, with the answer to the drawn height.
  Height expected;
  const bool readsMe = t == duel::Answer(*mine);
  if (drawAnswer && !readsMe)
    expected = duel::Answer(t);
  else if (tellSeen_)
    expected = duel::Answer(duel::Answer(t));
  else
    expected = t;
  const Height strike = duel::Answer(expected);
  if (Mine(*p1, FlagKind::kAttackSelected) != strike) Tap(engine, kAttackToggles[Index(strike)]);
}

}  // namespace driver::bot
