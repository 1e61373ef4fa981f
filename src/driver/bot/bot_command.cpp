/*
 * Registers the bot command together with a before-frame hook: the command only flips a switch,
 * and while it is on the hook lets the player bot and then the online bot act on the engine.
 */
#include "driver/bot/bot_command.h"

#include <memory>

#include "driver/bot/online_bot.h"
#include "driver/bot/player_bot.h"
#include "driver/script_driver.h"

namespace driver {

void InstallPlayerBot(ScriptDriver& driver) {
  struct State {
    bot::PlayerBot bot;
    bot::OnlineBot online;  // the online duels, from either side
    bool on = false;
  };
  // Both lambdas share ownership, so the state outlives this function and the bots keep their
  // memory through an off and on.
  auto state = std::make_shared<State>();
  driver.AddCommand("bot", [&driver, state](const ScriptDriver::Args& a, const std::string&) {
    if (a.size() == 2 && (a[1] == "on" || a[1] == "off")) {
      state->on = a[1] == "on";
      return true;
    }
    driver.Error("usage: bot on|off");
    return false;
  });
  driver.AddBeforeFrame([&driver, state] {
    if (!state->on) return;
    state->bot.BeforeFrame(driver.host().engine());
    state->online.BeforeFrame(driver.host().engine());
  });
}

}  // namespace driver
