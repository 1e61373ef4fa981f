#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/database.h"
#include "server/statistic_policy.h"

namespace server {

struct LoginOutcome {
  std::int64_t account = 0;
  std::string publicId;
  std::string sessionToken;
  bool newlyCreated = false;
  std::optional<std::string> displayName;
};

struct SessionAccount {
  std::int64_t account = 0;
  std::string publicId;
};

struct StatisticReport {
  std::string name;
  std::int32_t value = 0;
};

// A match duel-relay witnessed: the two accounts by their public ids, and
// the relay's key for it, the same in every retry.
struct WitnessedMatch {
  std::string matchId;
  std::string winner;
  std::string loser;
};

// Accounts, sessions, display names and statistic writes, all in the store.
// Times are seconds since the epoch, given by the caller. The writes run in
// the caller's transaction (several requests may share one).
class AccountStore {
 public:
  AccountStore(std::map<std::string, StatisticPolicy> policies, std::int64_t sessionSeconds);

  // Throws ApiError::AccountNotFound when the account is missing and may not be created.
  LoginOutcome Login(DatabaseConnection& db, const std::string& customId, bool createAccount, std::int64_t now);
  // The same for a group of writes: `out` is filled, or the refusal thrown,
  // by the time the group's transaction commits (the statement may wait in
  // the connection's pipeline until then), so it must live that long.
  void Login(DatabaseConnection& db, const std::string& customId, bool createAccount, std::int64_t now,
             LoginOutcome& out);
  // Empty when the token is unknown or expired.
  std::optional<SessionAccount> Authenticate(DatabaseConnection& db, const std::string& token, std::int64_t now);
  // The same answer from the sessions this copy remembers, without the store;
  // `known` is false when the token is not among them (then ask Authenticate).
  std::optional<SessionAccount> Remembered(const std::string& token, std::int64_t now, bool& known);
  // Throws ApiError::NameNotAvailable when another player holds the name or
  // one that looks the same. `name` is in NFC. The refusal may come as late
  // as the group's commit, as with Login.
  void SetDisplayName(DatabaseConnection& db, std::int64_t account, const std::string& name);
  void UpdateStatistics(DatabaseConnection& db, std::int64_t account, std::vector<StatisticReport> reports);
  // Counts the win, the loss and the streaks of a witnessed match, once per
  // match id: false (nothing changed) when the id was recorded before.
  // Throws ApiError::InvalidParameter when either account is unknown.
  bool RecordWitnessedMatch(DatabaseConnection& db, const WitnessedMatch& match, std::int64_t now);
  // The account's current online skill rating; the starting rating while it
  // has none (no witnessed match yet).
  std::int32_t RatingOf(DatabaseConnection& db, std::int64_t account);
  std::optional<std::string> DisplayNameOf(DatabaseConnection& db, std::int64_t account);

  const std::map<std::string, StatisticPolicy>& policies() const { return policies_; }

 private:
  struct CachedSession {
    SessionAccount account;
    std::int64_t expiresAt;
  };

  std::map<std::string, StatisticPolicy> policies_;
  std::int64_t sessionSeconds_;
  // Sessions never change once written, so a copy may remember the ones it
  // has seen; expiry is still checked on every use.
  std::mutex sessionsMutex_;
  std::unordered_map<std::string, CachedSession> sessions_;
};

}  // namespace server
