// `realtime on|off`: frames keep pace with the wall clock, so that outside
// services (the backend) can answer while a script waits on them.
// Off (the default) the driver steps as fast as it can.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "driver/script_driver.h"

namespace driver {

void InstallRealtimeCommand(ScriptDriver& driver) {
  struct Pace {
    bool on = false;
    std::chrono::steady_clock::time_point wallStart;
    double gameStart = 0;
    double speed = 1;
  };
  auto pace = std::make_shared<Pace>();
  driver.AddCommand("realtime", [&driver, pace](const ScriptDriver::Args& a, const std::string&) {
    if (a.size() == 2 && a[1] == "now") {
      driver.Print(std::to_string(driver.host().engine().unscaledTime()));
      return true;
    }
    double speed = 1;
    bool ok = (a.size() == 2 && (a[1] == "on" || a[1] == "off")) || (a.size() == 3 && a[1] == "on");
    if (ok && a.size() == 3) {
      try {
        speed = std::stod(a[2]);
      } catch (...) {
        ok = false;
      }
      ok = ok && speed > 0 && speed <= 100;
    }
    if (!ok) {
      driver.Error("usage: realtime on [SPEED] | realtime off | realtime now");
      return false;
    }
    pace->on = a[1] == "on";
    pace->speed = speed;
    pace->wallStart = std::chrono::steady_clock::now();
    pace->gameStart = driver.host().engine().unscaledTime();
    return true;
  });
  driver.AddBeforeFrame([&driver, pace] {
    if (!pace->on) return;
    // A frame starts no earlier than its game time after the command.
    const std::chrono::duration<double> ahead((driver.host().engine().unscaledTime() - pace->gameStart) / pace->speed);
    std::this_thread::sleep_until(pace->wallStart +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(ahead));
  });
}

}  // namespace driver
