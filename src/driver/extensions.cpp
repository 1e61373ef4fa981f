#include "driver/script_driver.h"

namespace driver {

void InstallRealtimeCommand(ScriptDriver& driver);  // realtime_command.cpp

// Each tool that extends the driver adds one line here.
void InstallDriverExtensions(ScriptDriver& driver) {
  InstallRealtimeCommand(driver);
}

}  // namespace driver
