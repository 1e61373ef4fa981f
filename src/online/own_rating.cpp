/*
 * Asks for the leaderboard around the player and reports at most one value, the first matching
 * entry above 0.
 */
#include "online/own_rating.h"

#include <utility>

#include "net/rating.h"
#include "platform/backend/backend_service.h"

namespace online {

void FetchOwnRating(platform::BackendService& backend, std::string accountId, std::function<void(int)> known) {
  backend.GetLeaderboardAroundPlayer(
      {net::kRatingStatistic, 1},
      [accountId = std::move(accountId), known = std::move(known)](const platform::LeaderboardResult& result) {
        for (const auto& entry : result.entries) {
          // A board around a player can list neighbours, so the identifier must match.
          if (entry.accountId == accountId && entry.statValue > 0) return known(entry.statValue);
        }
      },
      [](const platform::BackendError&) {});
}

}  // namespace online
