#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Requests and replies of the backend service, as the game sees them.

struct InfoRequestParameters {
  bool getPlayerProfile = false;
};

struct LoginRequest {
  std::string customId;
  bool createAccount = false;
  // Absent: no info request parameters are sent at all.
  std::optional<InfoRequestParameters> infoRequestParameters;
};

struct PlayerProfile {
  std::optional<std::string> displayName;
};

struct LoginResult {
  std::string accountId;
  bool newlyCreated = false;
  // Present only when the profile was asked for.
  std::optional<PlayerProfile> profile;
};

struct UpdateDisplayNameResult {
  std::string displayName;
};

struct StatisticUpdate {
  std::string statisticName;
  std::int32_t value = 0;
};

struct GetLeaderboardRequest {
  std::string statisticName;
  std::int32_t startPosition = 0;
  std::int32_t maxResultsCount = 10;
  // A second statistic whose value each entry brings along (alsoValue).
  std::optional<std::string> alsoStatisticName = std::nullopt;
};

struct GetLeaderboardAroundPlayerRequest {
  std::string statisticName;
  std::int32_t maxResultsCount = 10;
  std::optional<std::string> alsoStatisticName = std::nullopt;
};

struct LeaderboardEntry {
  std::int32_t position = 0;  // 0-based rank
  std::optional<std::string> displayName;
  std::string accountId;
  std::int32_t statValue = 0;
  // The player's value of the request's second statistic; absent when the
  // player holds none (or none was asked for).
  std::optional<std::int32_t> alsoValue = std::nullopt;
};

struct LeaderboardResult {
  std::vector<LeaderboardEntry> entries;
};

}  // namespace platform
