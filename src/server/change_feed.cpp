#include "server/change_feed.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// The notices' channel. Channels belong to the database, and copies in other
// schemas of it (other deployments, or tests) keep boards of their own: each
// schema has its channel, named from its name in plain letters and digits,
// whatever those hold, within PostgreSQL's length for a name.
const char* const kChannelSql = "'duel_changes_' || md5(current_schema())";
// Names are on every board: their notice names no board.
const char* const kNames = "*";
// A board not caught up for this long is caught up anyway.
constexpr auto kLongestTrust = std::chrono::seconds(1);
// How often the listener asks whether its connection still answers: a store
// cut off without a word would otherwise leave it trusting the silence.
constexpr auto kPingInterval = std::chrono::seconds(1);
constexpr auto kRetry = std::chrono::milliseconds(250);

std::int64_t Now() { return Clock::now().time_since_epoch().count(); }

// Reads what the server sent until no answer is pending or `deadline`;
// false when the connection failed or the deadline passed.
bool AwaitIdle(PGconn* conn, Clock::time_point deadline) {
  while (PQisBusy(conn)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{PQsocket(conn), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0) return false;
    if (!PQconsumeInput(conn)) return false;
  }
  return true;
}

// Runs `sql` on `conn` within `timeout`; false when it failed.
bool Run(PGconn* conn, const char* sql, std::chrono::milliseconds timeout) {
  if (!PQsendQuery(conn, sql)) return false;
  bool ok = true;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (!AwaitIdle(conn, deadline)) return false;
    PGresult* result = PQgetResult(conn);
    if (!result) return ok;
    ok = ok && PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
}

// The one value `sql` returns on `conn` within `timeout`; empty when it failed.
std::string Value(PGconn* conn, const std::string& sql, std::chrono::milliseconds timeout) {
  if (!PQsendQuery(conn, sql.c_str())) return "";
  std::string value;
  bool ok = true;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (!AwaitIdle(conn, deadline)) return "";
    PGresult* result = PQgetResult(conn);
    if (!result) return ok ? value : "";
    ok = ok && PQresultStatus(result) == PGRES_TUPLES_OK;
    if (ok && PQntuples(result) == 1) value = PQgetvalue(result, 0, 0);
    PQclear(result);
  }
}

// Connects within `timeout`; null when that failed.
PGconn* Connect(const std::string& url, std::chrono::milliseconds timeout) {
  const char* keywords[] = {"dbname", nullptr};
  const char* values[] = {url.c_str(), nullptr};
  PGconn* conn = PQconnectStartParams(keywords, values, 1);
  const auto deadline = Clock::now() + timeout;
  PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
  while (conn && PQstatus(conn) != CONNECTION_BAD && polling != PGRES_POLLING_OK) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{PQsocket(conn), static_cast<short>(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    polling = PQconnectPoll(conn);
    if (polling == PGRES_POLLING_FAILED) break;
  }
  if (conn && (PQstatus(conn) != CONNECTION_OK || polling != PGRES_POLLING_OK)) {
    PQfinish(conn);
    conn = nullptr;
  }
  if (conn) PQsetnonblocking(conn, 0);
  return conn;
}

}  // namespace

ChangeFeed::ChangeFeed(std::string url, const std::vector<std::string>& stats, Factory announcer,
                       std::chrono::milliseconds answerTimeout)
    : url_(std::move(url)), announcer_(std::move(announcer)), answerTimeout_(answerTimeout) {
  for (const auto& stat : stats) boards_.emplace(stat, std::make_unique<Board>());
  listener_ = std::thread([this] { Listen(); });
  announcerThread_ = std::thread([this] { Announce(); });
}

ChangeFeed::~ChangeFeed() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  listener_.join();
  announcerThread_.join();
}

ChangeFeed::Board* ChangeFeed::BoardOf(const std::string& stat) {
  auto it = boards_.find(stat);
  return it == boards_.end() ? nullptr : it->second.get();
}

ChangeFeed::Ticket ChangeFeed::Check(const std::string& stat) {
  Ticket ticket;
  Board* board = BoardOf(stat);
  if (!board) return ticket;
  ticket.seen = board->changes.load(std::memory_order_acquire);
  const bool trusted = Listening() && board->applied.load(std::memory_order_acquire) == ticket.seen &&
                       Now() - board->caughtUpAt.load(std::memory_order_relaxed) <
                           std::chrono::duration_cast<Clock::duration>(kLongestTrust).count();
  ticket.needed = !trusted;
  return ticket;
}

void ChangeFeed::CaughtUp(const std::string& stat, const Ticket& ticket) {
  Board* board = BoardOf(stat);
  if (!board) return;
  // Overlapping catch-ups may end in any order: keep the latest start.
  std::uint64_t applied = board->applied.load(std::memory_order_acquire);
  while (applied < ticket.seen && !board->applied.compare_exchange_weak(applied, ticket.seen)) {}
  board->caughtUpAt.store(Now(), std::memory_order_relaxed);
}

void ChangeFeed::Bump(const std::string& stat) {
  if (Board* board = BoardOf(stat)) board->changes.fetch_add(1, std::memory_order_acq_rel);
}

void ChangeFeed::BumpAll() {
  for (auto& [stat, board] : boards_) board->changes.fetch_add(1, std::memory_order_acq_rel);
}

void ChangeFeed::Changed(const std::vector<std::string>& stats) {
  if (stats.empty()) {
    BumpAll();
  } else {
    for (const auto& stat : stats) Bump(stat);
  }
  {
    std::lock_guard lock(mutex_);
    if (stats.empty()) unannounced_.insert(kNames);
    unannounced_.insert(stats.begin(), stats.end());
  }
  wake_.notify_all();
}

bool ChangeFeed::Pause(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, wait, [&] { return stopping_; });
}

void ChangeFeed::Announce() {
  std::unique_ptr<DatabaseConnection> db;
  for (;;) {
    std::set<std::string> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !unannounced_.empty(); });
      if (stopping_) return;
      batch.swap(unannounced_);
    }
    // A rename is on every board: its notice says so alone.
    const bool names = batch.count(kNames) > 0;
    std::string payload(names ? kNames : "");
    for (auto it = batch.begin(); !names && it != batch.end(); ++it) {
      if (it != batch.begin()) payload.push_back(',');
      payload.append(*it);
    }
    try {
      if (!db) {
        db = announcer_();
        ownBackend_.store(static_cast<int>(db->QueryOne("SELECT pg_backend_pid()")->Int(0)));
      }
      // The notice needs no sync of its own (it only says that a sync
      // happened), and the store's notice lock is held to the end of the
      // commit: not waiting for the disk keeps that short.
      db->DeferWrites(true);
      InTransaction(*db, true, [&] {
        db->Exec("SELECT set_config('synchronous_commit', 'off', true)");
        db->Exec(std::string("SELECT pg_notify(") + kChannelSql + ", $1)", {payload});
      });
      db->DeferWrites(false);
    } catch (const std::exception&) {
      // The other copies catch up within a second anyway; try again later.
      db.reset();
      ownBackend_.store(0);
      {
        std::lock_guard lock(mutex_);
        unannounced_.insert(batch.begin(), batch.end());
      }
      if (!Pause(kRetry)) return;
    }
  }
}

bool ChangeFeed::Stopping() {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void ChangeFeed::Listen() {
  while (!Stopping()) {
    PGconn* conn = Connect(url_, answerTimeout_);
    const std::string channel = conn ? Value(conn, std::string("SELECT ") + kChannelSql, answerTimeout_) : "";
    const std::string listen = "LISTEN " + channel;
    if (!conn || channel.empty() || !Run(conn, listen.c_str(), answerTimeout_)) {
      if (conn) PQfinish(conn);
      if (!Pause(kRetry)) return;
      continue;
    }
    // Whatever committed before the LISTEN took effect sent no notice here.
    BumpAll();
    listening_.store(true, std::memory_order_release);
    auto lastPing = Clock::now();
    bool pinging = false;
    for (;;) {
      if (Stopping()) break;
      pollfd p{PQsocket(conn), POLLIN, 0};
      if (poll(&p, 1, 100) < 0 || ((p.revents & POLLIN) && !PQconsumeInput(conn))) break;
      if (PQstatus(conn) != CONNECTION_OK) break;
      while (PGnotify* notice = PQnotifies(conn)) {
        if (notice->be_pid != ownBackend_.load()) {
          const std::string text = notice->extra ? notice->extra : kNames;
          if (text == kNames) {
            BumpAll();
          } else {
            for (std::size_t from = 0; from <= text.size();) {
              const std::size_t comma = std::min(text.find(',', from), text.size());
              Bump(text.substr(from, comma - from));
              from = comma + 1;
            }
          }
        }
        PQfreemem(notice);
      }
      bool lost = false;
      while (pinging && !PQisBusy(conn)) {
        PGresult* result = PQgetResult(conn);
        if (!result) {
          pinging = false;
          break;
        }
        lost = lost || PQresultStatus(result) != PGRES_TUPLES_OK;
        PQclear(result);
      }
      const auto now = Clock::now();
      if (lost || (pinging && now - lastPing > answerTimeout_)) break;
      if (!pinging && now - lastPing >= kPingInterval) {
        if (!PQsendQuery(conn, "SELECT 1")) break;
        pinging = true;
        lastPing = now;
      }
    }
    // From here on every request catches up, until the notices are back.
    listening_.store(false, std::memory_order_release);
    PQfinish(conn);
    if (!Pause(kRetry)) return;
  }
}

}  // namespace server
