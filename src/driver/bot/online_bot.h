#pragma once

#include <optional>

namespace platform {
class Engine;
}

namespace driver::bot {

// Plays online duels from either side, as a player taps: in the lobby it
// asks for a quick match (and, left alone in its own room for a while, leaves
// it and asks again, so two bots that both created a room find each other);
// in the match it holds a random taunt each round and strikes the answer to
// the taunt the opponent shows; on the results screen it goes back to the
// lobby for the next match. It closes an interstitial when one shows.
class OnlineBot {
 public:
  void BeforeFrame(platform::Engine& engine);

  // Rounds in which it chose an attack.
  long rounds() const { return rounds_; }

 private:
  void Lobby(platform::Engine& engine);
  void Duel(platform::Engine& engine);
  void Results(platform::Engine& engine);
  bool Tap(platform::Engine& engine, const char* object);
  // True once `*at` (set now plus a random pause of `low` to `high` seconds
  // the first time) has come.
  bool After(platform::Engine& engine, std::optional<double>& at, float low, float high);

  std::optional<double> quickMatchAt_, leaveAt_, exitAt_;
  bool leadIn_ = false, taunted_ = false, struck_ = false;
  long rounds_ = 0;
};

}  // namespace driver::bot
