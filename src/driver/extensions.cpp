#include "driver/script_driver.h"

namespace driver {

void InstallAdsCommands(ScriptDriver& driver);      // ads_commands.cpp
void InstallRealtimeCommand(ScriptDriver& driver);  // realtime_command.cpp
void InstallPlayerBot(ScriptDriver& driver);        // bot/bot_command.cpp
void InstallOnlineCommands(ScriptDriver& driver);   // online_commands.cpp

// Each tool that extends the driver adds one line here.
void InstallDriverExtensions(ScriptDriver& driver) {
  InstallAdsCommands(driver);
  InstallRealtimeCommand(driver);
  InstallPlayerBot(driver);
  InstallOnlineCommands(driver);
}

}  // namespace driver
