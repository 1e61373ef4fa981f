#include "server/account_store.h"

#include <algorithm>
#include <memory>

#include "server/api_error.h"
#include "server/display_name.h"
#include "server/elo.h"
#include "server/server_options.h"
#include "server/session_tokens.h"

namespace server {
namespace {

constexpr std::size_t kMaxCachedSessions = 200000;

// The statements that number a change. On SQLite one writer at a time holds
// the store, so the next number is the highest one plus one, and numbers
// become visible in order. On PostgreSQL the number comes from a sequence,
// which no writer holds to its commit, and the row keeps its writing
// transaction: the catch-up tells by that what it has not seen yet. Either
// way the number is taken once the row is locked (in the DO UPDATE of the
// upsert), so each write of a row gets a higher one than the write before.
struct WriteSql {
  std::string scoreUpsert[3];
  std::string rename;
};

const WriteSql& WriteSqlFor(SqlDialect dialect) {
  auto make = [](SqlDialect d) {
    const bool pg = d == SqlDialect::kPostgres;
    const std::string scoreSeq =
        pg ? "nextval('change_seq')" : "(SELECT COALESCE(MAX(seq), 0) + 1 FROM scores WHERE stat = $1)";
    const std::string nameSeq = pg ? "nextval('change_seq')" : "(SELECT COALESCE(MAX(name_seq), 0) + 1 FROM accounts)";
    WriteSql sql;
    for (auto policy : {StatisticPolicy::kBest, StatisticPolicy::kLatest, StatisticPolicy::kSum}) {
      const std::string value = CombinedValueSql(policy);
      // An unchanged value keeps the moment it was first reached: no update.
      sql.scoreUpsert[static_cast<int>(policy)] =
          "INSERT INTO scores (stat, account_id, value, seq" + std::string(pg ? ", xid" : "") +
          ") VALUES ($1, $2, $3, " + scoreSeq + (pg ? ", pg_current_xact_id()" : "") +
          ") ON CONFLICT (stat, account_id) DO UPDATE SET value = " + value + ", seq = " + scoreSeq +
          (pg ? ", xid = pg_current_xact_id()" : "") + " WHERE " + value + " <> scores.value";
    }
    // A name is free when no other player's name shares a key with it; a
    // player may set their own name again even where it is an old look-alike
    // of another's (then it stays marked as one). Two players taking
    // look-alikes at once meet in the unique indexes.
    sql.rename =
        "UPDATE accounts SET display_name = $1, name_skeleton = $2, name_skeleton_folded = $3,"
        " name_twin = CASE WHEN display_name = $1 THEN name_twin ELSE 0 END, name_seq = " +
        nameSeq + (pg ? ", name_xid = pg_current_xact_id()" : "") +
        " WHERE id = $4 AND (display_name = $1 OR NOT EXISTS (SELECT 1 FROM accounts o WHERE o.id <> $4"
        " AND (o.name_skeleton = $2 OR o.name_skeleton_folded = $3))) RETURNING id";
    return sql;
  };
  static const WriteSql sqlite = make(SqlDialect::kSqlite);
  static const WriteSql postgres = make(SqlDialect::kPostgres);
  return dialect == SqlDialect::kPostgres ? postgres : sqlite;
}

// A login in two statements sent together: drop the device's expired
// sessions, then find or make the account and add the new session. SQLite
// has no writing WITH, and a round trip costs it nothing: it runs the steps
// one by one.
//
// The drop is planned at each run: sessions grow by one a login, and a plan
// kept from a start on a near-empty table scans them all.
const char* const kPostgresDropExpiredSql =
    "DELETE FROM sessions WHERE account_id = (SELECT id FROM accounts WHERE custom_id = $1::text)"
    " AND expires_at <= $2::bigint";
const char* const kPostgresLoginSql =
    "WITH found AS (SELECT id, public_id, display_name FROM accounts WHERE custom_id = $1::text),"
    " made AS (INSERT INTO accounts (public_id, custom_id, created_at)"
    "  SELECT $2::text, $1::text, $3::bigint WHERE $4::bigint = 1 AND NOT EXISTS (SELECT 1 FROM found)"
    "  ON CONFLICT (custom_id) DO NOTHING RETURNING id, public_id, display_name),"
    " account AS (SELECT id, public_id, display_name, 0 AS made FROM found"
    "  UNION ALL SELECT id, public_id, display_name, 1 FROM made),"
    " session AS (INSERT INTO sessions (token_hash, account_id, expires_at)"
    "  SELECT $5::text, id, $6::bigint FROM account)"
    " SELECT id, public_id, display_name, made FROM account";

}  // namespace

AccountStore::AccountStore(std::map<std::string, StatisticPolicy> policies, std::int64_t sessionSeconds)
    : policies_(std::move(policies)), sessionSeconds_(sessionSeconds) {}

LoginOutcome AccountStore::Login(DatabaseConnection& db, const std::string& customId, bool createAccount,
                                 std::int64_t now) {
  LoginOutcome out;
  Login(db, customId, createAccount, now, out);
  return out;
}

void AccountStore::Login(DatabaseConnection& db, const std::string& customId, bool createAccount, std::int64_t now,
                         LoginOutcome& out) {
  out = LoginOutcome{};
  out.sessionToken = NewSessionToken();
  if (db.Dialect() == SqlDialect::kPostgres) {
    db.ExecPlannedEachRun(kPostgresDropExpiredSql, {customId, now});
    auto found = std::make_shared<std::optional<SqlRow>>();
    db.ForEachLater(
        kPostgresLoginSql,
        {customId, NewPublicAccountId(), now, std::int64_t{createAccount ? 1 : 0}, HashSessionToken(out.sessionToken),
         now + sessionSeconds_},
        [found](const SqlRow& row) {
          if (!*found) *found = row;
        },
        [found, createAccount, &out] {
          if (!*found && !createAccount) throw ApiError::AccountNotFound();
          // A concurrent first login from another copy won the insert, which
          // this statement waited for but could not see: run again, it finds
          // the account.
          if (!*found)
            throw DatabaseError("another first login of the device came first", false, StoreFault::kNone, true);
          out.account = (*found)->Int(0);
          out.publicId = (*found)->Text(1);
          out.displayName = (*found)->OptionalText(2);
          out.newlyCreated = (*found)->Int(3) == 1;
        });
    return;
  }
  auto row = db.QueryOne("SELECT id, public_id, display_name FROM accounts WHERE custom_id = $1", {customId});
  if (!row) {
    if (!createAccount) throw ApiError::AccountNotFound();
    row = db.QueryOne(
        "INSERT INTO accounts (public_id, custom_id, created_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (custom_id) DO NOTHING RETURNING id, public_id, display_name",
        {NewPublicAccountId(), customId, now});
    out.newlyCreated = row.has_value();
    if (!row) row = db.QueryOne("SELECT id, public_id, display_name FROM accounts WHERE custom_id = $1", {customId});
    if (!row) throw DatabaseError("account vanished during login", false);
  }
  db.Exec("DELETE FROM sessions WHERE account_id = $1 AND expires_at <= $2", {row->Int(0), now});
  db.Exec("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, $2, $3)",
          {HashSessionToken(out.sessionToken), row->Int(0), now + sessionSeconds_});
  out.account = row->Int(0);
  out.publicId = row->Text(1);
  out.displayName = row->OptionalText(2);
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
  const DisplayNameKeys keys = DisplayNameKeysOf(name);
  auto renamed = std::make_shared<bool>(false);
  try {
    db.ForEachLater(
        WriteSqlFor(db.Dialect()).rename, {name, keys.written, keys.folded, account},
        [renamed](const SqlRow&) { *renamed = true; },
        [renamed] {
          if (!*renamed) throw ApiError::NameNotAvailable();
        });
  } catch (const DatabaseError& e) {
    if (e.uniqueViolation()) throw ApiError::NameNotAvailable();
    throw;
  }
}

void AccountStore::UpdateStatistics(DatabaseConnection& db, std::int64_t account,
                                    std::vector<StatisticReport> reports) {
  // One order for every writer, so two requests never wait on each other's locks.
  std::sort(reports.begin(), reports.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const WriteSql& sql = WriteSqlFor(db.Dialect());
  for (const auto& report : reports) {
    const StatisticPolicy policy = policies_.at(report.name);
    db.Exec(sql.scoreUpsert[static_cast<int>(policy)], {report.name, account, static_cast<std::int64_t>(report.value)});
  }
}

bool AccountStore::RecordWitnessedMatch(DatabaseConnection& db, const WitnessedMatch& match, std::int64_t now) {
  auto idOf = [&](const std::string& publicId) {
    auto row = db.QueryOne("SELECT id FROM accounts WHERE public_id = $1", {publicId});
    if (!row) throw ApiError::InvalidParameter("no account " + publicId);
    return row->Int(0);
  };
  const std::int64_t winner = idOf(match.winner);
  const std::int64_t loser = idOf(match.loser);
  auto first = db.QueryOne(
      "INSERT INTO witnessed_matches (match_id, winner_id, loser_id, recorded_at) VALUES ($1, $2, $3, $4)"
      " ON CONFLICT (match_id) DO NOTHING RETURNING winner_id",
      {match.matchId, winner, loser, now});
  if (!first) return false;
  // Both players' rows in one order for every writer, so two matches of one
  // player never wait on each other's locks.
  std::int64_t streak = 0;
  for (const std::int64_t account :
       std::min(winner, loser) == winner ? std::vector{winner, loser} : std::vector{loser, winner}) {
    const bool won = account == winner;
    auto row = db.QueryOne(won ? "INSERT INTO online_standings (account_id, win_streak) VALUES ($1, 1)"
                                 " ON CONFLICT (account_id) DO UPDATE SET win_streak = online_standings.win_streak + 1"
                                 " RETURNING win_streak"
                               : "INSERT INTO online_standings (account_id, win_streak) VALUES ($1, 0)"
                                 " ON CONFLICT (account_id) DO UPDATE SET win_streak = 0 RETURNING win_streak",
                           {account});
    if (won) streak = row ? row->Int(0) : 1;
  }
  // Counted here whatever policy the statistics were given: each match adds one.
  const WriteSql& sql = WriteSqlFor(db.Dialect());
  auto write = [&](const char* name, std::int64_t account, StatisticPolicy policy, std::int64_t value) {
    if (policies_.count(name)) db.Exec(sql.scoreUpsert[static_cast<int>(policy)], {std::string(name), account, value});
  };
  write(kOnlineWins, winner, StatisticPolicy::kSum, 1);
  write(kOnlineBestStreak, winner, StatisticPolicy::kBest, streak);
  write(kOnlineLosses, loser, StatisticPolicy::kSum, 1);
  // The rows of both are locked above, so no other match moves these ratings meanwhile.
  std::int32_t ratings[2] = {kStartingRating, kStartingRating};
  db.ForEach("SELECT account_id, value FROM scores WHERE stat = $1 AND account_id IN ($2, $3)",
             {std::string(kOnlineRating), winner, loser},
             [&](const SqlRow& row) { ratings[row.Int(0) == winner ? 0 : 1] = static_cast<std::int32_t>(row.Int(1)); });
  const RatingChange rated = RateMatch(ratings[0], ratings[1]);
  write(kOnlineRating, winner, StatisticPolicy::kLatest, rated.winner);
  write(kOnlineRating, loser, StatisticPolicy::kLatest, rated.loser);
  return true;
}

std::int32_t AccountStore::RatingOf(DatabaseConnection& db, std::int64_t account) {
  auto row = db.QueryOne("SELECT value FROM scores WHERE stat = $1 AND account_id = $2",
                         {std::string(kOnlineRating), account});
  return row ? static_cast<std::int32_t>(row->Int(0)) : kStartingRating;
}

std::optional<std::string> AccountStore::DisplayNameOf(DatabaseConnection& db, std::int64_t account) {
  auto row = db.QueryOne("SELECT display_name FROM accounts WHERE id = $1", {account});
  return row ? row->OptionalText(0) : std::nullopt;
}

}  // namespace server
