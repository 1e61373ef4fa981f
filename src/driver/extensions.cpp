#include "driver/script_driver.h"

namespace driver {

// Each tool that extends the driver adds one line here.
void InstallDriverExtensions(ScriptDriver& /*driver*/) {}

}  // namespace driver
