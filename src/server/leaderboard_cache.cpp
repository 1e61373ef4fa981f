#include "server/leaderboard_cache.h"

#include <algorithm>
#include <mutex>

#include "server/api_error.h"

namespace server {
namespace {

const char* const kChangesSql =
    "SELECT 0, s.account_id, a.public_id, a.display_name, a.name_seq, s.value, s.seq"
    " FROM scores s JOIN accounts a ON a.id = s.account_id"
    " WHERE s.stat = $1 AND s.seq > $2"
    " UNION ALL"
    " SELECT 1, a.id, a.public_id, a.display_name, a.name_seq, 0, 0"
    " FROM accounts a WHERE a.name_seq > $3";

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
  const std::int64_t statFrom = board.watermark.load(std::memory_order_acquire);
  const std::int64_t namesFrom = namesWatermark_.load(std::memory_order_acquire);
  std::vector<Change> changes;
  db.ForEach(kChangesSql, {stat, statFrom, namesFrom}, [&](const SqlRow& row) {
    changes.push_back(Change{row.Int(0) == 1, row.Int(1), row.Text(2), row.OptionalText(3), row.Int(4),
                             static_cast<std::int32_t>(row.Int(5)), row.Int(6)});
  });
  if (changes.empty()) return;

  std::unique_lock lock(mutex_);
  std::int64_t statTo = statFrom;
  std::int64_t namesTo = namesFrom;
  for (const Change& change : changes) {
    if (change.isName) {
      namesTo = std::max(namesTo, change.nameSeq);
      // Only players on some board are shown; others arrive with their score.
      if (accounts_.count(change.account)) ApplyName(change);
      continue;
    }
    statTo = std::max(statTo, change.seq);
    ApplyName(change);
    RankKey key{change.value, change.seq, change.account};
    auto [it, inserted] = board.byAccount.try_emplace(change.account, key);
    if (!inserted) {
      // A slower reader may bring an older state than one already applied.
      if (it->second.seq >= change.seq) continue;
      board.tree.erase(it->second);
      it->second = key;
    }
    board.tree.insert(key);
  }
  if (statTo > board.watermark.load()) board.watermark.store(statTo, std::memory_order_release);
  if (namesTo > namesWatermark_.load()) namesWatermark_.store(namesTo, std::memory_order_release);
}

void LeaderboardCache::ApplyName(const Change& change) {
  AccountView& view = accounts_[change.account];
  if (view.publicId.empty()) view.publicId = change.publicId;
  if (change.nameSeq > view.nameSeq) {
    view.displayName = change.displayName;
    view.nameSeq = change.nameSeq;
  }
}

LeaderboardCache::Entry LeaderboardCache::MakeEntry(std::int64_t position, const RankKey& key) const {
  auto it = accounts_.find(key.account);
  Entry entry{position, key.account, {}, std::nullopt, key.value};
  if (it != accounts_.end()) {
    entry.publicId = it->second.publicId;
    entry.displayName = it->second.displayName;
  }
  return entry;
}

std::vector<LeaderboardCache::Entry> LeaderboardCache::Top(const std::string& stat, std::int64_t start,
                                                           std::int64_t max) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  std::vector<Entry> entries;
  const auto size = static_cast<std::int64_t>(board.tree.size());
  if (start >= size || max <= 0) return entries;
  auto it = board.tree.find_by_order(static_cast<std::size_t>(start));
  for (std::int64_t position = start; position < size && position < start + max; ++position, ++it) {
    entries.push_back(MakeEntry(position, *it));
  }
  return entries;
}

LeaderboardCache::Window LeaderboardCache::Around(const std::string& stat, std::int64_t account,
                                                  std::int64_t max) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  Window window;
  const auto size = static_cast<std::int64_t>(board.tree.size());
  auto mine = board.byAccount.find(account);
  std::int64_t first = 0;
  std::int64_t count = max;
  if (mine == board.byAccount.end()) {
    // The caller sits after everyone who has a value, in one more slot.
    window.callerListed = false;
    window.callerPosition = size;
    first = std::max<std::int64_t>(0, size + 1 - max);
    count = size - first;
  } else {
    const auto rank = static_cast<std::int64_t>(board.tree.order_of_key(mine->second));
    window.callerPosition = rank;
    first = std::clamp<std::int64_t>(rank - max / 2, 0, std::max<std::int64_t>(0, size - max));
  }
  if (count <= 0 || first >= size) return window;
  auto it = board.tree.find_by_order(static_cast<std::size_t>(first));
  for (std::int64_t position = first; position < size && position < first + count; ++position, ++it) {
    window.entries.push_back(MakeEntry(position, *it));
  }
  return window;
}

std::size_t LeaderboardCache::Size(const std::string& stat) const {
  const Board& board = BoardOf(stat);
  std::shared_lock lock(mutex_);
  return board.tree.size();
}

}  // namespace server
