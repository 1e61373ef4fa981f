#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend_error.h"
#include "platform/backend/backend_types.h"

namespace platform {

// The JSON of duel-backend's routes. The Parse functions throw
// std::runtime_error when a reply lacks what its route promises.
nlohmann::json LoginBody(const LoginRequest& request);
nlohmann::json StatisticsBody(const std::vector<StatisticUpdate>& statistics);

// The login result and the session token.
std::pair<LoginResult, std::string> ParseLoginReply(const std::string& body);
UpdateDisplayNameResult ParseDisplayNameReply(const std::string& body);
void ParseEmptyReply(const std::string& body);
// The ticket of a relay-ticket reply.
std::string ParseRelayTicketReply(const std::string& body);
LeaderboardResult ParseLeaderboardReply(const std::string& body);

// An error reply: {"error": {"code", "name", "message"}}, or whatever came.
BackendError ErrorFromReply(const std::string& request, int status, const std::string& body);

}  // namespace platform
