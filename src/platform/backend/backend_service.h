#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend_error.h"
#include "platform/backend/backend_types.h"
#include "platform/outside_service.h"

namespace platform {

// The game's backend: accounts by custom identifier, display names,
// statistics and leaderboards. Every request is answered exactly once, by its
// reply callback or its error callback, and only inside Poll() on the frame
// loop. The service keeps the session of the last successful login for the
// rest of the run; requests made without one fail at the backend.
class BackendService : public OutsideService {
 public:
  template <typename T>
  using Reply = std::function<void(const T&)>;
  using ErrorReply = std::function<void(const BackendError&)>;
  struct Empty {};

  virtual void Login(const LoginRequest& request, Reply<LoginResult> onSuccess, ErrorReply onError) = 0;
  virtual void UpdateDisplayName(const std::string& displayName, Reply<UpdateDisplayNameResult> onSuccess,
                                 ErrorReply onError) = 0;
  virtual void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, Reply<Empty> onSuccess,
                                      ErrorReply onError) = 0;
  virtual void GetLeaderboard(const GetLeaderboardRequest& request, Reply<LeaderboardResult> onSuccess,
                              ErrorReply onError) = 0;
  virtual void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request,
                                          Reply<LeaderboardResult> onSuccess, ErrorReply onError) = 0;
};

}  // namespace platform
