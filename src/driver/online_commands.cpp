// `room`: what the room this device is in holds, one line:
// "room NAME COUNT/LIMIT master|guest PLAYER..." (players as actor:nickname,
// in join order, "~" after one who is away), or "room none" outside one.
#include <string>

#include "driver/script_driver.h"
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
}

}  // namespace driver
