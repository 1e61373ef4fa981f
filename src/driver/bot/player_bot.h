#pragma once

#include <optional>

#include "driver/bot/dojo_bot.h"
#include "driver/bot/quest_bot.h"
#include "duel/fighter_flags.h"

namespace platform {
class Engine;
}

namespace driver::bot {

// Plays the player's side of a local duel the way a sharp player would,
// from what a player can see: the opponent's taunt, a tell, the clock, the
// last exchange and the streak. It never reads the opponent's selected
// attack or its traits. It taps the same toggles and buttons a player taps,
// including the result screen's next button, so a whole run plays through.
class PlayerBot {
 public:
  // Decides and taps; call before every frame.
  void BeforeFrame(platform::Engine& engine);

  // Taps made so far (tests and the benchmark report them).
  long taps() const { return taps_; }

 private:
  void PlayRound(platform::Engine& engine);
  void PressNext(platform::Engine& engine);
  bool Tap(platform::Engine& engine, const char* object);

  bool tellSeen_ = false;
  // A "SHIKATSU" opponent answers a drawn exchange until someone is hit.
  std::optional<duel::Height> drawnAt_;
  long taps_ = 0;
  DojoBot dojo_;  // the tutorial's lessons and sparring
  QuestBot quest_;
};

}  // namespace driver::bot
