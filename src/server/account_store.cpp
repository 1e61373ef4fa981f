#include "server/account_store.h"

#include <algorithm>

#include "server/api_error.h"
#include "server/display_name.h"
#include "server/session_tokens.h"

namespace server {
namespace {

constexpr std::size_t kMaxCachedSessions = 200000;

std::int64_t NextCounter(DatabaseConnection& db, const std::string& name) {
  // The row lock taken here is held to commit: changes of one counter become
  // visible in the order of their numbers.
  auto row = db.QueryOne("UPDATE counters SET value = value + 1 WHERE name = $1 RETURNING value", {name});
  if (!row) throw DatabaseError("missing counter " + name, false);
  return row->Int(0);
}

}  // namespace

AccountStore::AccountStore(std::map<std::string, StatisticPolicy> policies, std::int64_t sessionSeconds)
    : policies_(std::move(policies)), sessionSeconds_(sessionSeconds) {}

LoginOutcome AccountStore::Login(DatabaseConnection& db, const std::string& customId, bool createAccount,
                                 std::int64_t now) {
  LoginOutcome out;
  auto row = db.QueryOne("SELECT id, public_id, display_name FROM accounts WHERE custom_id = $1", {customId});
  if (!row) {
    if (!createAccount) throw ApiError::AccountNotFound();
    // A concurrent first login from another copy may win the insert; then
    // this one simply finds the account.
    row = db.QueryOne(
        "INSERT INTO accounts (public_id, custom_id, created_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (custom_id) DO NOTHING RETURNING id, public_id, display_name",
        {NewPublicAccountId(), customId, now});
    out.newlyCreated = row.has_value();
    if (!row) row = db.QueryOne("SELECT id, public_id, display_name FROM accounts WHERE custom_id = $1", {customId});
    if (!row) throw DatabaseError("account vanished during login", false);
  }
  out.account = row->Int(0);
  out.publicId = row->Text(1);
  out.displayName = row->OptionalText(2);
  out.sessionToken = NewSessionToken();
  db.Exec("DELETE FROM sessions WHERE account_id = $1 AND expires_at <= $2", {out.account, now});
  db.Exec("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, $2, $3)",
          {HashSessionToken(out.sessionToken), out.account, now + sessionSeconds_});
  return out;
}

std::optional<SessionAccount> AccountStore::Remembered(const std::string& token, std::int64_t now, bool& known) {
  const std::string hash = HashSessionToken(token);
  std::lock_guard lock(sessionsMutex_);
  auto it = sessions_.find(hash);
  known = it != sessions_.end();
  if (!known) return std::nullopt;
  if (it->second.expiresAt > now) return it->second.account;
  sessions_.erase(it);
  return std::nullopt;
}

std::optional<SessionAccount> AccountStore::Authenticate(DatabaseConnection& db, const std::string& token,
                                                         std::int64_t now) {
  bool known = false;
  auto remembered = Remembered(token, now, known);
  if (known) return remembered;
  const std::string hash = HashSessionToken(token);
  auto row = db.QueryOne(
      "SELECT s.account_id, a.public_id, s.expires_at FROM sessions s JOIN accounts a ON a.id = s.account_id"
      " WHERE s.token_hash = $1",
      {hash});
  if (!row || row->Int(2) <= now) return std::nullopt;
  SessionAccount account{row->Int(0), row->Text(1)};
  std::lock_guard lock(sessionsMutex_);
  if (sessions_.size() >= kMaxCachedSessions) sessions_.clear();
  sessions_.emplace(hash, CachedSession{account, row->Int(2)});
  return account;
}

void AccountStore::SetDisplayName(DatabaseConnection& db, std::int64_t account, const std::string& name) {
  try {
    std::int64_t seq = NextCounter(db, "names");
    db.Exec("UPDATE accounts SET display_name = $1, name_key = $2, name_seq = $3 WHERE id = $4",
            {name, DisplayNameKey(name), seq, account});
  } catch (const DatabaseError& e) {
    if (e.uniqueViolation()) throw ApiError::NameNotAvailable();
    throw;
  }
}

void AccountStore::UpdateStatistics(DatabaseConnection& db, std::int64_t account,
                                    std::vector<StatisticReport> reports) {
  // One order for every writer, so two requests never wait on each other's locks.
  std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& report : reports) {
    const StatisticPolicy policy = policies_.at(report.name);
    // Taken before the read: on PostgreSQL the row lock also orders two
    // writers of one score, so neither adds to a value the other replaces.
    std::int64_t seq = NextCounter(db, "stat:" + report.name);
    auto row = db.QueryOne("SELECT value FROM scores WHERE stat = $1 AND account_id = $2", {report.name, account});
    std::optional<std::int32_t> current;
    if (row) current = static_cast<std::int32_t>(row->Int(0));
    std::int32_t next = CombineStatistic(policy, current, report.value);
    // An unchanged value keeps the moment it was first reached.
    if (current && *current == next) continue;
    db.Exec(
        "INSERT INTO scores (stat, account_id, value, seq) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (stat, account_id) DO UPDATE SET value = excluded.value, seq = excluded.seq",
        {report.name, account, static_cast<std::int64_t>(next), seq});
  }
}

std::optional<std::string> AccountStore::DisplayNameOf(DatabaseConnection& db, std::int64_t account) {
  auto row = db.QueryOne("SELECT display_name FROM accounts WHERE id = $1", {account});
  return row ? row->OptionalText(0) : std::nullopt;
}

}  // namespace server
