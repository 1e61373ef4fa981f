#include "driver/bot/online_bot.h"

#include "driver/bot/shown_height.h"
#include "duel/vocabulary.h"
#include "online/online_fighters.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/ui/button.h"

namespace driver::bot {
namespace {

// Before this much of the countdown has gone, the opponent's taunt has had
// time to reach this device even over a poor network.
constexpr float kStrikeBelow = 4.5f;
// How long a request to the relay may take to be answered over a poor network.
constexpr double kAnswerWait = 8.0;

bool Active(platform::Engine& engine, const char* name) { return engine.Find(name, false) != nullptr; }

}  // namespace

void OnlineBot::BeforeFrame(platform::Engine& engine) {
  if (engine.PendingSceneLoad()) return;
  // An interstitial (every third results screen) is closed as a player closes it.
  if (Active(engine, "adCloseButton")) {
    Tap(engine, "adCloseButton");
    return;
  }
  const std::string& scene = engine.CurrentSceneName();
  if (scene != "ConnectMenu") quickMatchAt_.reset(), leaveAt_.reset();
  if (scene != "OnlineMatchResults") exitAt_.reset();
  if (scene == "ConnectMenu") Lobby(engine);
  if (scene == "OnlineArena") Duel(engine);
  if (scene == "OnlineMatchResults") Results(engine);
}

bool OnlineBot::Tap(platform::Engine& engine, const char* object) {
  platform::GameObject* o = engine.Find(object, false);
  auto* button = o ? o->GetComponent<platform::Button>() : nullptr;
  return button && button->Press();
}

bool OnlineBot::After(platform::Engine& engine, std::optional<double>& at, float low, float high) {
  const double now = engine.unscaledTime();
  if (!at) at = now + engine.random().Value(low, high);
  return now >= *at;
}

void OnlineBot::Lobby(platform::Engine& engine) {
  auto* service = engine.Get<platform::MultiplayerService>();
  const platform::Room* room = service ? service->CurrentRoom() : nullptr;
  if (room) {
    quickMatchAt_.reset();
    if (room->PlayerCount() >= 2) {
      leaveAt_.reset();
      return;
    }
    // Alone in a room of its own: another bot may have made one at the same time.
    if (After(engine, leaveAt_, 3.0f, 6.0f)) {
      service->LeaveRoom(false);
      leaveAt_ = engine.unscaledTime() + kAnswerWait;  // the leave takes a round trip
    }
    return;
  }
  leaveAt_.reset();
  if (!Active(engine, "quickMatchButton")) return;
  // Quick match leaves the menu up: once tapped, the answer is awaited before another tap.
  if (After(engine, quickMatchAt_, 0.2f, 1.5f) && Tap(engine, "quickMatchButton")) {
    quickMatchAt_ = engine.unscaledTime() + kAnswerWait;
  }
}

void OnlineBot::Duel(platform::Engine& engine) {
  auto* clock = engine.FindFirst<online::Online_Timer>();
  auto* one = engine.FindFirst<online::Online_PlayerOneController>();
  auto* two = engine.FindFirst<online::Online_PlayerTwoController>();
  if (!clock || !one || !two || engine.timeScale() == 0) return;
  const bool playerOne = online::IsPlayerOne(engine);
  online::OnlineFighter& opponent = playerOne ? static_cast<online::OnlineFighter&>(*two) : *one;

  if (clock->timer00 && !leadIn_) taunted_ = struck_ = false;  // a new round
  leadIn_ = clock->timer00;
  if (!taunted_) {
    const auto& taunt = duel::kHeightWords[engine.random().Range(0, 2)];
    taunted_ = Tap(engine, taunt.tauntToggle);
    return;
  }
  if (struck_ || clock->timer00 || clock->resultCode01Done || clock->countdown > kStrikeBelow) return;
  const auto shown = ShownHeight(opponent.anim.get(), kTauntParams);
  const duel::Height strike = shown ? duel::Answer(*shown) : duel::kHeights[engine.random().Range(0, 2)];
  struck_ = Tap(engine, duel::WordsOf(strike).attackToggle);
  if (struck_) ++rounds_;
}

void OnlineBot::Results(platform::Engine& engine) {
  if (Active(engine, "exitButton") && After(engine, exitAt_, 0.3f, 0.8f)) Tap(engine, "exitButton");
}

}  // namespace driver::bot
