#pragma once

#include <functional>
#include <string>

namespace platform {
class BackendService;
}

namespace online {

// Asks the backend's online rating board for the player `accountId`; `known`
// gets the rating when the board has one for the player (a player with no
// witnessed match is listed with 0: no rating yet). Nothing happens on a
// failure: what waits on the rating goes on without it.
void FetchOwnRating(platform::BackendService& backend, std::string accountId, std::function<void(int)> known);

}  // namespace online
