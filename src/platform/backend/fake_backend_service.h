#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_service.h"

namespace platform {

// The backend for unit tests: records every request and leaves the answer to
// the test, which decides each reply or error. Answers are delivered at the
// next Poll(), like the real service's. Answering a call twice, or with a reply
// of the wrong kind, throws std::logic_error.
class FakeBackendService : public BackendService {
 public:
  enum class Kind { kLogin, kUpdateDisplayName, kUpdateStatistics, kGetLeaderboard, kGetLeaderboardAroundPlayer };

  struct Call {
    Kind kind;
    LoginRequest login;
    std::string displayName;
    std::vector<StatisticUpdate> statistics;
    GetLeaderboardRequest leaderboard;
    GetLeaderboardAroundPlayerRequest aroundPlayer;
    bool answered = false;
  };

  void Login(const LoginRequest& request, Reply<LoginResult> onSuccess, ErrorReply onError) override;
  void UpdateDisplayName(const std::string& displayName, Reply<UpdateDisplayNameResult> onSuccess,
                         ErrorReply onError) override;
  void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, Reply<Empty> onSuccess,
                              ErrorReply onError) override;
  void GetLeaderboard(const GetLeaderboardRequest& request, Reply<LeaderboardResult> onSuccess,
                      ErrorReply onError) override;
  void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& request, Reply<LeaderboardResult> onSuccess,
                                  ErrorReply onError) override;
  void Poll() override;

  const std::vector<Call>& calls() const { return calls_; }
  // Index of the latest call of `kind`, if any.
  std::optional<std::size_t> LastCall(Kind kind) const;
  std::size_t UnansweredCount() const;

  void SucceedLogin(std::size_t index, LoginResult result);
  // Without a result the reply echoes the requested name.
  void SucceedDisplayName(std::size_t index, std::optional<UpdateDisplayNameResult> result = std::nullopt);
  void SucceedStatistics(std::size_t index);
  // For both kinds of leaderboard request.
  void SucceedLeaderboard(std::size_t index, LeaderboardResult result);
  // An empty `error.request` is filled with the call's request name.
  void Fail(std::size_t index, BackendError error);

  static const char* RequestName(Kind kind);

 private:
  struct Callbacks {
    Reply<LoginResult> login;
    Reply<UpdateDisplayNameResult> displayName;
    Reply<Empty> empty;
    Reply<LeaderboardResult> leaderboard;
    ErrorReply error;
  };
  static Call NewCall(Kind kind);
  std::size_t Record(Call call, Callbacks callbacks);
  Callbacks& Answer(std::size_t index, std::optional<Kind> expected, std::optional<Kind> alternative = std::nullopt);

  std::vector<Call> calls_;
  std::vector<Callbacks> callbacks_;
  std::vector<std::function<void()>> ready_;
};

}  // namespace platform
