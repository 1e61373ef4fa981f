#include "server/leaderboard_cache.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "server/api_error.h"

namespace server {
namespace {

// The first row holds where this read stands (the marks of the statistic
// and of the names, in the same read as the changes), the others the changes
// since the marks given. On SQLite, with one writer at a time handing out
// numbers in order, a mark is the highest number seen. On PostgreSQL numbers
// may commit out of order, so a mark is the read's snapshot, and a change is
// new when its writing transaction was not yet committed in the snapshot of
// the read before (the index takes the rows from that snapshot's oldest
// transaction on).
const char* const kSqliteChangesSql =
    "SELECT 2, 0, CAST((SELECT COALESCE(MAX(seq), 0) FROM scores WHERE stat = $1) AS TEXT),"
    " CAST((SELECT COALESCE(MAX(name_seq), 0) FROM accounts) AS TEXT), 0, 0, 0"
    " UNION ALL"
    " SELECT 0, s.account_id, a.public_id, a.display_name, a.name_seq, s.value, s.seq"
    " FROM scores s JOIN accounts a ON a.id = s.account_id"
    " WHERE s.stat = $1 AND s.seq > CAST($2 AS INTEGER)"
    " UNION ALL"
    " SELECT 1, a.id, a.public_id, a.display_name, a.name_seq, 0, 0"
    " FROM accounts a WHERE a.name_seq > CAST($3 AS INTEGER)";
const char* const kPostgresChangesSql =
    "SELECT 2, 0, pg_current_snapshot()::text, pg_current_snapshot()::text, 0, 0, 0"
    " UNION ALL"
    " SELECT 0, s.account_id, a.public_id, a.display_name, a.name_seq, s.value, s.seq"
    " FROM scores s JOIN accounts a ON a.id = s.account_id"
    " WHERE s.stat = $1 AND s.xid >= pg_snapshot_xmin($2::pg_snapshot)"
    " AND NOT pg_visible_in_snapshot(s.xid, $2::pg_snapshot)"
    " UNION ALL"
    " SELECT 1, a.id, a.public_id, a.display_name, a.name_seq, 0, 0"
    " FROM accounts a WHERE a.name_xid >= pg_snapshot_xmin($3::pg_snapshot)"
    " AND NOT pg_visible_in_snapshot(a.name_xid, $3::pg_snapshot)";

// The mark of a copy that has seen nothing: every transaction counts as not
// yet committed.
const char* NothingSeen(SqlDialect dialect) { return dialect == SqlDialect::kPostgres ? "1:1:" : "0"; }

// How far a mark has seen, to keep the later of two (keeping either is
// sound, the later only saves rows read again). Snapshots of one server
// are ordered: a later one has a higher xmax, or as high with fewer
// transactions in progress.
std::pair<std::int64_t, std::int64_t> Progress(const std::string& mark) {
  std::int64_t first = 0;
  const char* end = mark.data() + mark.size();
  const auto colon = mark.find(':');
  if (colon == std::string::npos) {
    std::from_chars(mark.data(), end, first);
    return {first, 0};
  }
  const char* xmax = mark.data() + colon + 1;
  std::from_chars(xmax, end, first);
  const auto list = mark.find(':', colon + 1);
  std::int64_t inProgress = 0;
  if (list != std::string::npos && list + 1 < mark.size()) {
    inProgress =
        1 + static_cast<std::int64_t>(std::count(mark.begin() + static_cast<std::ptrdiff_t>(list), mark.end(), ','));
  }
  return {first, -inProgress};
}

bool Later(const std::string& mark, const std::string& than) {
  return than.empty() || (!mark.empty() && Progress(mark) > Progress(than));
}

constexpr std::size_t kSortedApplyFrom = 4096;

}  // namespace

LeaderboardCache::LeaderboardCache(const std::vector<std::string>& statistics) {
  for (const auto& stat : statistics) boards_.emplace(stat, std::make_unique<Board>());
}

LeaderboardCache::Board& LeaderboardCache::BoardOf(const std::string& stat) const {
  auto it = boards_.find(stat);
  if (it == boards_.end()) throw ApiError::UnknownStatistic(stat);
  return *it->second;
}

void LeaderboardCache::CatchUp(DatabaseConnection& db, const std::string& stat) {
  Board& board = BoardOf(stat);
  std::string statFrom;
  std::string namesFrom;
  {
    std::lock_guard lock(marksMutex_);
    statFrom = board.mark;
    namesFrom = namesMark_;
  }
  const SqlDialect dialect = db.Dialect();
  if (statFrom.empty()) statFrom = NothingSeen(dialect);
  if (namesFrom.empty()) namesFrom = NothingSeen(dialect);
  std::vector<Change> changes;
  std::string statTo;
  std::string namesTo;
  db.ForEach(dialect == SqlDialect::kPostgres ? kPostgresChangesSql : kSqliteChangesSql, {stat, statFrom, namesFrom},
             [&](const SqlRow& row) {
               const std::int64_t kind = row.Int(0);
               if (kind == 2) {
                 statTo = row.Text(2);
                 namesTo = row.Text(3);
                 return;
               }
               changes.push_back(Change{kind == 1, row.Int(1), row.Text(2), row.OptionalText(3), row.Int(4),
                                        static_cast<std::int32_t>(row.Int(5)), row.Int(6)});
             });
  if (!changes.empty()) Apply(board, changes);
  // Only once what the marks cover is applied: a catch-up that starts from
  // them must find in the store everything it does not hold.
  std::lock_guard lock(marksMutex_);
  if (Later(statTo, board.mark)) board.mark = statTo;
  if (Later(namesTo, namesMark_)) namesMark_ = namesTo;
}

void LeaderboardCache::Apply(Board& board, const std::vector<Change>& changes) {
  // A large catch-up (the load at start) goes in rank order: each insert then
  // follows the path of the one before, which stays in the cache, instead of
  // a random walk through a tree of millions.
  std::vector<const Change*> order;
  order.reserve(changes.size());
  for (const Change& change : changes) order.push_back(&change);
  if (changes.size() > kSortedApplyFrom) {
    std::sort(order.begin(), order.end(), [](const Change* a, const Change* b) {
      if (a->isName != b->isName) return a->isName;
      return RankKeyOrder()(RankKey{a->value, a->seq, a->account}, RankKey{b->value, b->seq, b->account});
    });
  }

  std::unique_lock lock(mutex_);
  if (changes.size() > kSortedApplyFrom) {
    board.byAccount.reserve(board.byAccount.size() + changes.size());
    accounts_.reserve(accounts_.size() + changes.size());
  }
  for (const Change* applied : order) {
    const Change& change = *applied;
    if (change.isName) {
      // Kept even for a player on no board yet: that player's first score
      // may be in another statistic's catch-up that read the store before
      // the rename, and once the names mark has passed the rename nothing
      // would bring it again.
      ApplyName(change);
      continue;
    }
    RankKey key{change.value, change.seq, change.account, &ApplyName(change)};
    auto [it, inserted] = board.byAccount.try_emplace(change.account, key);
    if (!inserted) {
      // A slower reader may bring an older state than one already applied.
      if (it->second.seq >= change.seq) continue;
      board.tree.erase(it->second);
      it->second = key;
    }
    board.tree.insert(key);
  }
}

const LeaderboardCache::AccountView& LeaderboardCache::ApplyName(const Change& change) {
  // Map nodes never move, so keys may keep pointing at their view.
  AccountView& view = accounts_[change.account];
  if (view.publicId.empty()) view.publicId = change.publicId;
  if (change.nameSeq > view.nameSeq) {
    view.displayName = change.displayName;
    view.nameSeq = change.nameSeq;
  }
  return view;
}

std::optional<std::int32_t> LeaderboardCache::ValueOf(const Board* board, std::int64_t account) {
  if (!board) return std::nullopt;
  auto it = board->byAccount.find(account);
  if (it == board->byAccount.end()) return std::nullopt;
  return it->second.value;
}

void LeaderboardCache::Visit(const RankingTree& tree, std::int64_t first, std::int64_t count, const Board* also,
                             const Visitor& visit) {
  const auto size = static_cast<std::int64_t>(tree.size());
  if (count <= 0 || first < 0 || first >= size) return;
  auto it = tree.find_by_order(static_cast<std::size_t>(first));
  for (std::int64_t position = first; position < size && position < first + count; ++position, ++it) {
    const auto& view = *static_cast<const AccountView*>(it->view);
    visit(EntryView{position, view.publicId, view.displayName, it->value, ValueOf(also, it->account)});
  }
}

void LeaderboardCache::Top(const std::string& stat, std::int64_t start, std::int64_t max, const Visitor& visit,
                           const std::string* also) const {
  const Board& board = BoardOf(stat);
  const Board* alsoBoard = AlsoBoard(also);
  std::shared_lock lock(mutex_);
  Visit(board.tree, start, max, alsoBoard, visit);
}

LeaderboardCache::CallerPlace LeaderboardCache::Around(const std::string& stat, std::int64_t account, std::int64_t max,
                                                       const Visitor& visit, const std::string* also) const {
  const Board& board = BoardOf(stat);
  const Board* alsoBoard = AlsoBoard(also);
  std::shared_lock lock(mutex_);
  CallerPlace place;
  const auto size = static_cast<std::int64_t>(board.tree.size());
  auto mine = board.byAccount.find(account);
  if (mine == board.byAccount.end()) {
    // The caller sits after everyone who has a value, in one more slot.
    place.listed = false;
    place.position = size;
    place.also = ValueOf(alsoBoard, account);
    const std::int64_t first = std::max<std::int64_t>(0, size + 1 - max);
    Visit(board.tree, first, size - first, alsoBoard, visit);
    return place;
  }
  const auto rank = static_cast<std::int64_t>(board.tree.order_of_key(mine->second));
  place.position = rank;
  Visit(board.tree, std::clamp<std::int64_t>(rank - max / 2, 0, std::max<std::int64_t>(0, size - max)), max, alsoBoard,
        visit);
  return place;
}

std::size_t LeaderboardCache::Size(const std::string& stat) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  return board.tree.size();
}

}  // namespace server
