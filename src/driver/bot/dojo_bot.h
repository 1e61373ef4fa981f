#pragma once

#include <optional>

#include "duel/fighter_flags.h"
#include "platform/engine/ref.h"

namespace platform {
class Engine;
}
namespace tutorial {
class TutorialMaster;
}

namespace driver::bot {

// The bot's play in the dojo, from what a player sees: in the lessons it
// does what the master last commanded, with whichever bar is shown; in
// sparring it reads the dummy's taunt (the dummy never lies, so it strikes
// where it taunts) and picks the attack that beats it. It taps the same
// toggles a player taps.
class DojoBot {
 public:
  // Decides and taps; call before every frame of the dojo.
  void BeforeFrame(platform::Engine& engine);

  long taps() const { return taps_; }

 private:
  platform::Ref<tutorial::TutorialMaster> master_;  // the visit the command belongs to
  std::optional<duel::Height> command_;             // the master's last command, until it is judged
  long taps_ = 0;
};

}  // namespace driver::bot
