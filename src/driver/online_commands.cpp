// `room`: what the room this device is in holds, one line:
// "room NAME COUNT/LIMIT master|guest PLAYER..." (players as actor:nickname,
// in join order, "~" after one who is away), or "room none" outside one.
// `cut SECONDS`: the network between this device and the relay goes away for
// that many wall-clock seconds.
#include <chrono>
#include <string>

#include "driver/script_driver.h"
#include "platform/multiplayer/live/enet_multiplayer_service.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace driver {

void InstallOnlineCommands(ScriptDriver& driver) {
  driver.AddCommand("room", [&driver](const ScriptDriver::Args& a, const std::string&) {
    if (a.size() != 1) {
      driver.Error("usage: room");
      return false;
    }
    auto* service = driver.host().engine().Get<platform::MultiplayerService>();
    const platform::Room* room = service ? service->CurrentRoom() : nullptr;
    if (!room) {
      driver.Print("room none");
      return true;
    }
    std::string line = "room " + room->name + " " + std::to_string(room->PlayerCount()) + "/" +
                       std::to_string(room->maxPlayers) + (service->IsMasterClient() ? " master" : " guest");
    for (const auto& p : room->players) {
      line += " " + std::to_string(p.actorNumber) + ":" + p.nickName + (p.isInactive ? "~" : "");
    }
    driver.Print(line);
    return true;
  });
  driver.AddCommand("cut", [&driver](const ScriptDriver::Args& a, const std::string&) {
    double seconds = -1;
    try {
      if (a.size() == 2) seconds = std::stod(a[1]);
    } catch (...) {}
    if (!(seconds > 0 && seconds <= 600)) {
      driver.Error("usage: cut SECONDS (more than 0, at most 600)");
      return false;
    }
    auto* service =
        dynamic_cast<platform::EnetMultiplayerService*>(driver.host().engine().Get<platform::MultiplayerService>());
    const auto duration = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
    if (!service || !service->CutConnection(duration)) {
      driver.Error("this run's connection to the relay cannot be cut");
      return false;
    }
    return true;
  });
}

}  // namespace driver
